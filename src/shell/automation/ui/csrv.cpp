#include "shell/automation/ui/csrv.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnectionInterface>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "foundation/ui/uitext.h"
#include "platform/files.h"
#include "platform/hooks_shell.h"
#include "platform/inistore.h"
#include "platform/testsandbox.h"
#include "foundation/config/installplace.h"
#include "shell/automation/fserver.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace {

TMdiForm* Window() { return MdiForm ? static_cast<TMdiForm*>(MdiForm) : nullptr; }

// OpenServer's and CloseServer's effects on the real main window.
class TQtServerWindow final : public TServerWindow {
 public:
  void CloseAllWindows() override {
    if (TMdiForm* w = Window()) w->WindowCloseAllWindowsClick(nullptr);
  }
  bool QuickStudyShown() override {
    TMdiForm* w = Window();
    return w && w->QuickStudyPanel() && w->QuickStudyPanel()->isVisible();
  }
  void HideQuickStudy() override {
    if (TMdiForm* w = Window()) w->WindowQuickStudyMenuClick(nullptr);
  }
  void Minimise() override {
    if (TMdiForm* w = Window()) w->showMinimized();
  }
  void Restore() override {
    if (TMdiForm* w = Window()) w->showNormal();
  }
  void QueueClose() override {
    // Queued: the reply is sent before the window starts to close.
    QPointer<TMdiForm> w = Window();
    if (!w) return;
    QTimer::singleShot(0, w, [w] {
      if (w) w->CloseWindow();
    });
  }
  void SetSearchRange(TInt first, TInt last) override {
    if (plat::hooksShell().mainShell) plat::hooksShell().mainShell->SetSearchRange(first, last);
  }
};

TQtServerWindow gQtWindow;
TProcessVRNRequest* gObject = nullptr;
bool gNameOwned = false;

// The uid the bus daemon knows the sender by; false when it cannot say.
bool SenderUid(const QDBusConnection& connection, const QString& sender, uint& uid) {
  QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "GetConnectionUnixUser");
  ask << sender;
  const QDBusMessage answer = connection.call(ask, QDBus::Block, 5000);
  if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return false;
  bool ok = false;
  uid = answer.arguments().first().toUInt(&ok);
  return ok;
}

}  // namespace

QString TProcessVRNRequest::ExecuteRequest(const QString& Command) {
  if (!calledFromDBus()) return QString();
  const QDBusMessage call = message();
  uint uid = 0;
  if (!SenderUid(connection(), call.service(), uid) || uid != ::getuid()) {
    sendErrorReply(QDBusError::AccessDenied, "VorlanBible serves its own user only");
    return QString();
  }
  // Calls wait their turn on the GUI thread; a client that floods the bus is told to wait
  // instead of queueing without end, and keeps no other client waiting behind its calls.
  const QString sender = call.service();
  std::size_t& mine = inFlight_[sender];
  // The bound is each client's: another's load never refuses a client's first call. All of
  // them together are held to the bus's own bound on a user's connections.
  if (mine >= kMaxCallsPerSender || (mine > 0 && total_ >= kMaxQueuedCalls)) {
    if (mine == 0) inFlight_.erase(sender);
    sendErrorReply(QDBusError::LimitsExceeded, "VorlanBible is busy with earlier requests");
    return QString();
  }
  ++mine;
  ++total_;
  setDelayedReply(true);
  // A request over the protocol's bound is refused by the interpreter as it is; only one
  // character past the bound is kept, so a huge one costs no conversion.
  std::deque<Pending>& queue = waiting_[sender];
  if (queue.empty()) turns_.push_back(sender);
  queue.push_back({connection(), call, Command.left(static_cast<qsizetype>(kMaxRequestBytes) + 1)});
  Schedule();
  return QString();
}

// One call per turn of the event loop, so that the calls that arrived meanwhile are taken
// (or refused) before the next is answered.
void TProcessVRNRequest::Schedule() {
  if (scheduled_ || turns_.empty()) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    AnswerNext();
  });
}

void TProcessVRNRequest::AnswerNext() {
  // A call that arrives inside another call's nested event loop waits for it.
  if (running_ || turns_.empty()) return;
  const QString sender = turns_.front();
  turns_.pop_front();
  auto queue = waiting_.find(sender);
  const Pending call = queue->second.front();
  queue->second.pop_front();
  if (queue->second.empty())
    waiting_.erase(queue);
  else
    turns_.push_back(sender);
  running_ = true;
  Answer(call);
  running_ = false;
  --total_;
  if (auto n = inFlight_.find(sender); n != inFlight_.end() && --n->second == 0) inFlight_.erase(n);
  Schedule();
}

void TProcessVRNRequest::Answer(const Pending& call) {
  const TRequestResult r = ::ExecuteRequest(ToCodePage(call.command), call.message.service().toStdString());
  QDBusMessage reply;
  switch (r.status) {
    case TRequestStatus::Done:
      reply = call.message.createReply(FromCodePage(r.reply));
      break;
    case TRequestStatus::NotReady:
      reply = call.message.createErrorReply(QDBusError::Failed, FromCodePage(r.reply));
      break;
    case TRequestStatus::Unexpected:
      reply = call.message.createErrorReply(kCSrvUnexpected, FromCodePage(r.reply));
      break;
  }
  QDBusConnection(call.connection).send(reply);
}

bool InitialCSrv() {
  SetServerWindow(&gQtWindow);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    StartupLog("Automation server not started: no session bus (" + bus.lastError().message().toStdString() + ")");
    return false;
  }
  if (!gObject) gObject = new TProcessVRNRequest;
  if (!bus.registerObject(kCSrvPath, gObject, QDBusConnection::ExportAllSlots)) {
    StartupLog("Automation server not started: object " + std::string(kCSrvPath) + " not registered");
    return false;
  }
  if (!bus.registerService(kCSrvService)) {
    StartupLog("Automation server not started: " + std::string(kCSrvService) +
               " is served by another program (" + bus.lastError().message().toStdString() + ")");
    bus.unregisterObject(kCSrvPath);
    return false;
  }
  gNameOwned = true;
  StartupLog("Automation server started: " + std::string(kCSrvService));
  return true;
}

void FinalCSrv() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (gNameOwned && bus.isConnected()) {
    bus.unregisterService(kCSrvService);
    bus.unregisterObject(kCSrvPath);
  }
  gNameOwned = false;
  delete gObject;
  gObject = nullptr;
  SetServerWindow(nullptr);
}

std::string CSrvServiceFile() { return setup::PlaceOfProgramFolder(plat::ProgramFolder()).serviceFile; }

std::string CSrvExecLine(const std::string& programFile) {
  // Single quotes take everything literally; a quote inside ends them, is escaped and
  // opens them again.
  std::string out = "'";
  for (char c : programFile) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool RegisterCSrvServer(const std::string& programFile, std::string& error) {
  const std::string file = CSrvServiceFile();
  plat::GuardChange(file);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  if (ec) {
    error = "cannot create " + std::filesystem::path(file).parent_path().string() + ": " + ec.message();
    return false;
  }
  const std::string text = "[D-BUS Service]\nName=" + std::string(kCSrvService) + "\nExec=" +
                           CSrvExecLine(programFile) + "\n";
  plat::AtomicWriter w;
  if (!w.Open(file, plat::AtomicWriter::ReadOnlyTarget::Replace) || !w.Write(text) || !w.Commit()) {
    error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool UnregisterCSrvServer(const std::string& programFile, std::string& error) {
  const setup::TInstallPlace place = setup::PlaceOfProgramFolder(plat::ProgramFolder());
  const std::string file = place.serviceFile;
  // Another program's activation file (an installation elsewhere) stays.
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  const std::string exec = "Exec=" + CSrvExecLine(programFile);
  bool ours = false;
  for (std::string line; std::getline(in, line);) ours = ours || line == exec;
  in.close();
  if (!ours) return true;
  // A file reached through a linked folder (dbus-1 or services a link) is not the one the
  // program wrote: it stays, as the uninstaller's plan says.
  if (!place.share.empty() && !setup::RealFoldersBelow(place.share, file)) {
    StartupLog("Automation: " + file + " is reached through a link and is kept");
    return true;
  }
  plat::GuardChange(file);
  // To the trash, where the user can take it back, as everything else the uninstall removes.
  if (!SendToRecycleBin(file)) {
    error = "cannot move " + file + " to the trash";
    return false;
  }
  return true;
}

int HandleCSrvCommandLine(const std::string& firstArgument, const std::string& programFile,
                          const std::string& namedProgram) {
  std::string lower;
  for (char c : firstArgument) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower != "/regserver" && lower != "/unregserver") return -1;
  std::string error;
  std::error_code ec;
  const std::string named =
      namedProgram.empty() ? programFile : std::filesystem::weakly_canonical(namedProgram, ec).string();
  const bool ok = lower == "/regserver" ? RegisterCSrvServer(programFile, error) : UnregisterCSrvServer(named, error);
  if (!ok) {
    std::fprintf(stderr, "Vrn %s: %s\n", firstArgument.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
