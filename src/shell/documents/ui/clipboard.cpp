#include "shell/documents/ui/clipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>

#include "foundation/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "platform/rtfreader.h"

namespace {

std::string gAccumulated;
QString gAccumulatedPlain;  // the plain text of the fragments, a blank line between them

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

// The plain text of a document in the reader's subset, for programs that do not take rich text.
QString PlainOf(const std::string& rtfText) {
  const plat::rtf::Result read = plat::rtf::Read(rtfText);
  if (!read.ok) return QString();
  return QString::fromStdU16String(read.document.text()).trimmed();
}

}  // namespace

std::string ClipJoinRTF(const std::string& document, const std::string& rtf) {
  if (document.empty()) return rtf;
  if (document.compare(0, 2, "{{") != 0) return "{" + document + "\\par \\par " + rtf + "}";
  return document.substr(0, document.size() - 1) + "\\par \\par " + rtf + "}";
}

const std::string& ClipAccumulatedRTF() { return gAccumulated; }

void ClipClr() {
  gAccumulated.clear();
  gAccumulatedPlain.clear();
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

void ClipPutText(const std::string& text) {
  ClipClr();
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(PlainText(text));
}

void ClipAppend(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  const QString before = clipboard->text();
  clipboard->setText(Blank(before) ? PlainText(text) : before + QStringLiteral("\r\n\r\n") + PlainText(text));
}

void ClipAppendRTF(const std::string& rtf) {
  if (rtf.empty()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    StartupLog("Clpbrd:ClipAppendRTF - no clipboard");
    return;
  }
  const QString plain = PlainOf(rtf);
  gAccumulatedPlain = gAccumulated.empty() ? plain : gAccumulatedPlain + QStringLiteral("\r\n\r\n") + plain;
  gAccumulated = ClipJoinRTF(gAccumulated, rtf);
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(gAccumulated));
  mime->setData(QStringLiteral("text/richtext"), QByteArray::fromStdString(gAccumulated));
  mime->setText(gAccumulatedPlain);
  clipboard->setMimeData(mime);
}

void ClipPutRTF(const std::string& rtf) {
  ClipClr();
  ClipAppendRTF(rtf);
}

void ClipGetText(std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  text = clipboard ? ToCodePage(clipboard->text()) : std::string();
}

void ClipEnd() {}

bool ClipPasteIntoWordProcessor() { return false; }
