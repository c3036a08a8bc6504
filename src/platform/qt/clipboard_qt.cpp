#include "platform/qt/clipboard_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard.h"
#include "platform/qt/windowservices_qt.h"

namespace plat {
namespace {

QClipboard* System() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

class QtClipboard final : public Clipboard {
 public:
  void Clear() override {
    if (QClipboard* c = System()) c->clear();
  }
  std::string Text() override {
    QClipboard* c = System();
    return c ? c->text().toStdString() : std::string();
  }
  void SetText(const std::string& utf8) override {
    if (QClipboard* c = System()) c->setText(QString::fromStdString(utf8));
  }
  bool SetData(unsigned format, const std::string& bytes, const std::string& plainUtf8) override {
    const QString mime = MimeTypeOfClipboardFormat(format);
    QClipboard* c = System();
    if (mime.isEmpty() || c == nullptr) return false;
    auto* data = new QMimeData;
    const QByteArray content = QByteArray::fromStdString(bytes);
    data->setData(mime, content);
    if (mime == QLatin1String("text/rtf")) data->setData(QStringLiteral("text/richtext"), content);
    data->setText(QString::fromStdString(plainUtf8));
    c->setMimeData(data);
    return true;
  }
  std::string Data(unsigned format) override {
    const QString mime = MimeTypeOfClipboardFormat(format);
    QClipboard* c = System();
    const QMimeData* data = c ? c->mimeData() : nullptr;
    if (mime.isEmpty() || data == nullptr || !data->hasFormat(mime)) return {};
    return data->data(mime).toStdString();
  }
};

QtClipboard gQtClipboard;

}  // namespace

void InstallQtClipboard() { SetClipboard(&gQtClipboard); }

}  // namespace plat
