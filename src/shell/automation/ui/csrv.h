// Unit CSrv: the automation object on the D-Bus session bus. Bus name org.vorlan.VorlanBible,
// object /CSRV/ProcessVRNRequest, interface org.vorlan.VorlanBible.CSRV.IProcessVRNRequest,
// one method ExecuteRequest(in s Command, out s Reply) carrying the request protocol of
// shell/automation/fserver.h. Only callers of our own uid are served, one request at a time from the
// event loop, the callers taking turns; a call past a caller's few in flight, or past the bound
// of all, is answered LimitsExceeded at once.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>

#include <deque>
#include <map>
#include <string>

inline constexpr const char* kCSrvService = "org.vorlan.VorlanBible";
inline constexpr const char* kCSrvPath = "/CSRV/ProcessVRNRequest";
inline constexpr const char* kCSrvInterface = "org.vorlan.VorlanBible.CSRV.IProcessVRNRequest";
inline constexpr const char* kCSrvUnexpected = "org.vorlan.VorlanBible.Error.Unexpected";

class TProcessVRNRequest : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.vorlan.VorlanBible.CSRV.IProcessVRNRequest")
  Q_CLASSINFO("D-Bus Introspection",
              "  <interface name=\"org.vorlan.VorlanBible.CSRV.IProcessVRNRequest\">\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.ProgID\" value=\"CSRV.ProcessVRNRequest\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.LIBID\" "
              "value=\"{3F3281A0-BD34-11D3-AD8C-0000B49B45CC}\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.LibraryVersion\" value=\"1.0\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.LibraryHelpString\" "
              "value=\"Vorlan Bible Com Interface\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.IID\" "
              "value=\"{3F3281A1-BD34-11D3-AD8C-0000B49B45CC}\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.InterfaceHelpString\" "
              "value=\"Dispatch interface for ProcessVRNRequest Object\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.CLSID\" "
              "value=\"{3F3281A3-BD34-11D3-AD8C-0000B49B45CC}\"/>\n"
              "    <annotation name=\"org.vorlan.VorlanBible.CSRV.ClassHelpString\" value=\"ProcessVRNRequest Object\"/>\n"
              "    <method name=\"ExecuteRequest\">\n"
              "      <annotation name=\"org.vorlan.VorlanBible.CSRV.DISPID\" value=\"1\"/>\n"
              "      <arg name=\"Command\" type=\"s\" direction=\"in\"/>\n"
              "      <arg name=\"Reply\" type=\"s\" direction=\"out\"/>\n"
              "    </method>\n"
              "  </interface>\n")

 public:
  explicit TProcessVRNRequest(QObject* parent = nullptr) : QObject(parent) {}

 public slots:
  QString ExecuteRequest(const QString& Command);

 private:
  struct Pending {
    QDBusConnection connection;
    QDBusMessage message;
    QString command;
  };
  void Schedule();
  void AnswerNext();
  void Answer(const Pending& call);

  // A client waits for its reply, so more than a few calls of one sender in flight means it
  // floods the bus. Each client's first call is taken whatever the others sent (their number
  // is the bus's bound on one user's connections); its further ones while the calls of all
  // of them waiting reach kMaxQueuedCalls are refused.
  static constexpr std::size_t kMaxCallsPerSender = 4;
  static constexpr std::size_t kMaxQueuedCalls = 256;
  std::map<QString, std::deque<Pending>> waiting_;  // per sender, in arrival order
  std::map<QString, std::size_t> inFlight_;         // per sender, waiting or being answered
  std::deque<QString> turns_;                       // senders with a call waiting
  std::size_t total_ = 0;
  bool running_ = false;
  bool scheduled_ = false;
};

// The class factory at program start: installs the main window's server effects, registers
// the object and takes the bus name. Without a session bus, or with the name owned by another
// Vrn, it logs why and the program runs without the server (false).
bool InitialCSrv();
// Lets the name and the object go (after the main loop).
void FinalCSrv();

// The bus-activation file of the installation the program folder belongs to:
// $XDG_DATA_HOME/dbus-1/services/org.vorlan.VorlanBible.service (or ~/.local/share/...) for a
// per-user one, P/share/dbus-1/services/... for one of the whole system.
std::string CSrvServiceFile();
// Writes it, naming the program file given, replaced atomically; false with the reason when it
// could not be written.
bool RegisterCSrvServer(const std::string& programFile, std::string& error);
// Removes that file only when it starts the program file given (another installation's stays);
// a missing file is no error.
bool UnregisterCSrvServer(const std::string& programFile, std::string& error);
// "/regserver" or "/unregserver" as the first argument: does it and answers the exit code
// (0 done, 1 failed with one line on stderr); -1 for any other command line. "/unregserver"
// may name the program whose activation file goes (the setup names a program folder's Vrn
// that is gone); by default it is this program.
int HandleCSrvCommandLine(const std::string& firstArgument, const std::string& programFile,
                          const std::string& namedProgram = "");
// The Exec= value: the path quoted by the service-file rules.
std::string CSrvExecLine(const std::string& programFile);
