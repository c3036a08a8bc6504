#include "platform/qt/desktop_services.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStringList>

namespace plat {

bool XdgDocumentOpener::Open(const std::string& path) {
  return QProcess::startDetached("xdg-open", QStringList{QString::fromStdString(path)});
}

bool AccessibilityBusProbe::ScreenReaderRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  const QString service = "org.a11y.Bus";
  if (!bus.interface()->isServiceRegistered(service).value()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(service, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
  call << QString("org.a11y.Status") << QString("ScreenReaderEnabled");
  const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

}  // namespace plat
