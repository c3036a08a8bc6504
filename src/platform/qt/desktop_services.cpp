#include "platform/qt/desktop_services.h"

#include <string>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace plat {

namespace {

constexpr int kStartWait = 5000, kHandOverWait = 4000;

// What xdg-open's exit code says.
std::string ExitMeaning(int code) {
  switch (code) {
    case 1: return "the request was not understood";
    case 2: return "the document does not exist";
    case 3: return "no program that opens it was found";
    case 4: return "the program that opens it failed";
    default: return "the program that opens it failed (code " + std::to_string(code) + ")";
  }
}

}  // namespace

bool XdgDocumentOpener::Open(const std::string& path) {
  error_.clear();
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(QStringLiteral("xdg-open"));
  process->setArguments({QString::fromStdString(path)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted(kStartWait)) {
    error_ = "the program that opens web pages and documents (xdg-open) could not be started";
    delete process;
    return false;
  }
  if (!process->waitForFinished(kHandOverWait)) {
    // Still running: the program it started holds it. What it writes is dropped, and it goes
    // when it ends.
    process->readAllStandardError();
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process] { process->readAllStandardError(); });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
  }
  const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
  if (!opened) {
    // The user is told what the exit code means; xdg-open's own words are its, not the user's.
    process->readAllStandardError();
    error_ = process->exitStatus() == QProcess::NormalExit ? ExitMeaning(process->exitCode())
                                                            : std::string("the program that opens it was ended");
  }
  delete process;
  return opened;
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
