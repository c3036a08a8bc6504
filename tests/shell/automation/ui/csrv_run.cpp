// labels: integration shell automation hardening
// The automation server of a sandboxed Vrn (both KJV modules our tools compile, both chosen
// in the default desktop, offscreen, every modal answered) driven over a private session bus
// of its own: the reference request sequence with every reply checked against the test data,
// bus activation through the file /regserver writes, and a client that floods the server
// with searches, which keeps another client waiting for a few of its calls at most. Skipped
// where dbus-daemon is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/kjvmodules.h"
#include "support/sandbox.h"
#include "support/searchscan.h"
#include "support/testmain.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string BuildFolder() { return fs::current_path().parent_path().string() + "/"; }

// Both modules, compiled once per build folder (a later run reads the kept sources).
const vrntest::KjvPair& Kjv() {
  static vrntest::KjvPair pair;
  static bool built = false;
  if (built) return pair;
  built = true;
  const std::string root = BuildFolder() + "tests/automation-kjv/";
  const auto kept = [&](const std::string& name, vrntest::KjvModule& m) {
    const std::string base = root + name + "/";
    if (!fs::exists(base + name + "/Version.Dat") || !fs::exists(base + "complete")) return false;
    m.name = name;
    m.source = base + "src/";
    m.folder = base + name + "/";
    vrntest::ReadKjvVerses(m);
    return !m.verses.empty();
  };
  if (kept("KJV", pair.plain) && kept("KJVS", pair.strongs)) return pair;
  pair = {};
  fs::remove_all(root);
  fs::create_directories(root);
  pair = vrntest::BuildBothKjv(vrntest::KjvPlacesOfThisBuild(), root);
  if (!pair.plain.failure.empty()) ADD_FAILURE() << pair.plain.failure;
  if (!pair.strongs.failure.empty()) ADD_FAILURE() << pair.strongs.failure;
  if (pair.plain.failure.empty() && pair.strongs.failure.empty())
    for (const char* name : {"KJV", "KJVS"}) std::ofstream(root + name + "/complete") << "built\n";
  return pair;
}

// dbus-daemon on the PATH.
bool HaveDbusDaemon() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/dbus-daemon").c_str(), X_OK) == 0) return true;
  return false;
}

std::string Gunzip(const std::string& file) {
  const std::string out = fs::temp_directory_path().string() + "/vrn-csrv-" + std::to_string(::getpid()) + "-" +
                          fs::path(file).stem().string();
  const std::string cmd = "gzip -dc '" + file + "' > '" + out + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot unpack " << file;
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  fs::remove(out);
  return s.str();
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> items;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size())
    items.push_back(text.substr(at, next - at));
  items.push_back(text.substr(at));
  return items;
}

struct Versification {
  std::vector<std::vector<int>> books;  // verses per chapter
  int Verses() const {
    int n = 0;
    for (const auto& b : books)
      for (int v : b) n += v;
    return n;
  }
};
Versification ReadVersification() {
  Versification v;
  std::istringstream in(Gunzip(VRN_TEST_DATA_DIR "/kjv/kjv-versification.tsv.gz"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto cols = Split(line, "\t");
    std::vector<int> chapters;
    std::istringstream counts(cols.at(3));
    for (int n; counts >> n;) chapters.push_back(n);
    EXPECT_EQ(static_cast<int>(chapters.size()), std::stoi(cols.at(2)));
    v.books.push_back(chapters);
  }
  return v;
}

// "book<TAB>chapter<TAB>verse" -> text of kjv.tsv.
std::map<std::string, std::string> ReadVerses() {
  std::map<std::string, std::string> m;
  std::istringstream in(Gunzip(VRN_TEST_DATA_DIR "/kjv/kjv.tsv.gz"));
  for (std::string line; std::getline(in, line);) {
    const auto cols = Split(line, "\t");
    if (cols.size() >= 5) m[cols[0] + "\t" + cols[2] + "\t" + cols[3]] = cols[4];
  }
  return m;
}

// The verse text as the server must give it: no paragraph sign, no brackets, dashes as
// hyphens, blanks collapsed.
std::string Normalised(std::string t) {
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 2, "\xC2\xB6") == 0) { ++i; continue; }
    if (t.compare(i, 3, "\xE2\x80\x94") == 0) { out += "--"; i += 2; continue; }
    if (t.compare(i, 3, "\xE2\x80\x93") == 0) { out += "-"; i += 2; continue; }
    if (t[i] == '[' || t[i] == ']') continue;
    if (t[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += t[i];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

struct Process {
  pid_t pid = -1;
  bool done = false;
  int code = -1;
};
bool Reap(Process& p, bool block) {
  if (p.done) return true;
  if (p.pid <= 0) return false;
  int status = 0;
  if (::waitpid(p.pid, &status, block ? 0 : WNOHANG) != p.pid) return false;
  p.done = true;
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}
int Wait(Process& p, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (Reap(p, false)) return p.code;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(p.pid, SIGKILL);
  Reap(p, true);
  return -1;
}

struct Answer {
  bool error = false;
  std::string name, text;
};

class CSrvRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, address;
  Process bus;
  std::vector<Process> started;
  std::vector<std::string> env;
  QString connectionName;

  void SetUp() override {
    if (!HaveDbusDaemon()) GTEST_SKIP() << "dbus-daemon is not installed (package dbus-daemon)";
    const vrntest::KjvPair& kjv = Kjv();
    ASSERT_TRUE(kjv.plain.failure.empty() && kjv.strongs.failure.empty());
    program = box.root() + "vrn/";
    fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
    fs::copy(kjv.plain.folder, program + "KJV", fs::copy_options::recursive);
    fs::copy(kjv.strongs.folder, program + "KJVS", fs::copy_options::recursive);
    // The default desktop the first start builds chooses the versions it names: both.
    std::string desktop = vrntest::Sandbox::Read(program + "Desktop.Idt");
    const std::size_t versions = desktop.find("\nVersions=KJV");
    ASSERT_NE(versions, std::string::npos) << "no Versions=KJV line in the shipped Desktop.Idt";
    const std::size_t eol = desktop.find('\n', versions + 1);
    const std::string ending = desktop.compare(eol - 1, 1, "\r") == 0 ? "\r\n" : "\n";
    desktop.insert(eol + 1, "Versions=KJVS" + ending);
    std::ofstream(program + "Desktop.Idt", std::ios::binary | std::ios::trunc) << desktop;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("VRN_TEST_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
          v.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0 || v.rfind("DBUS_STARTER_", 0) == 0)
        continue;
      env.push_back(v);
    }
    env.push_back("VRN_TEST_MODAL=enter");
    env.push_back("VRN_TEST_READY_FILE=" + box.root() + "ready");
    env.push_back("QT_QPA_PLATFORM=offscreen");
  }

  // What the program and the bus said, for a failure message.
  std::string Diagnostics() const {
    std::string text;
    for (const char* file : {"vrn.out.err", "bus.address.err"}) {
      const std::string t = vrntest::Sandbox::Read(box.root() + file);
      if (!t.empty()) text += std::string("--- ") + file + "\n" + t.substr(t.size() > 4000 ? t.size() - 4000 : 0);
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(box.root() + "home", ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().filename() == "Startup.Log") {
        const std::string t = vrntest::Sandbox::Read(it->path().string());
        text += "--- Startup.Log\n" + t.substr(t.size() > 6000 ? t.size() - 6000 : 0);
      }
    return text;
  }

  // The process that owns the server's name (a child of the bus when activated).
  pid_t OwnerPid() {
    QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    ask << QString("org.vorlan.VorlanBible");
    const QDBusMessage r = QDBusConnection(connectionName).call(ask);
    return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() ? r.arguments().first().toInt() : -1;
  }
  pid_t activated = -1;

  void TearDown() override {
    // An activated Vrn a failed test left running: ours, started through our bus.
    if (activated > 0 && fs::exists("/proc/" + std::to_string(activated))) ::kill(activated, SIGKILL);
    QDBusConnection::disconnectFromBus(connectionName);
    // Only children still running (a copy may have been reaped already): never a pid
    // that is no longer ours.
    for (const Process& p : started) {
      int status = 0;
      if (p.pid > 0 && ::waitpid(p.pid, &status, WNOHANG) == 0) {
        ::kill(p.pid, SIGKILL);
        ::waitpid(p.pid, &status, 0);
      }
    }
  }

  Process Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::string& out) {
    std::vector<std::string> a = argv, e = environment;
    std::vector<char*> args, envp;
    for (auto& s : a) args.push_back(s.data());
    args.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    Process p;
    if (posix_spawnp(&p.pid, args[0], &actions, &attr, args.data(), envp.data()) != 0) p.pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_GT(p.pid, 0) << "cannot start " << argv[0];
    started.push_back(p);
    return p;
  }

  // A session bus of our own, started with the program's environment (activation uses it).
  void StartBus() {
    const std::string out = box.root() + "bus.address";
    Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, env, out);
    for (int i = 0; i < 100 && address.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::ifstream in(out);
      std::getline(in, address);
    }
    ASSERT_FALSE(address.empty()) << "no bus address";
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
    connectionName = "csrv-test";
    QDBusConnection c = QDBusConnection::connectToBus(QString::fromStdString(address), connectionName);
    ASSERT_TRUE(c.isConnected()) << c.lastError().message().toStdString();
  }

  Answer Call(const std::string& request, int timeoutMs = 120000) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.vorlan.VorlanBible", "/CSRV/ProcessVRNRequest",
                                                    "org.vorlan.VorlanBible.CSRV.IProcessVRNRequest",
                                                    "ExecuteRequest");
    m << QString::fromUtf8(request.c_str());
    const QDBusMessage r = QDBusConnection(connectionName).call(m, QDBus::Block, timeoutMs);
    Answer a;
    a.error = r.type() == QDBusMessage::ErrorMessage;
    a.name = r.errorName().toStdString();
    a.text = a.error ? r.errorMessage().toStdString()
                     : (r.arguments().isEmpty() ? std::string() : r.arguments().first().toString().toUtf8().toStdString());
    return a;
  }

  // Calls until the server answers; every answer before must be "not ready" (or no owner
  // yet). The first real answer is returned. `vrn` is the program when the test started it:
  // its end stops the wait.
  Answer FirstAnswer(const std::string& request, bool& sawNotReady, Process* vrn = nullptr) {
    sawNotReady = false;
    // A first start under the sanitizers rebuilds the catalogue of both modules; the limit
    // only bounds a start that hangs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < until) {
      if (vrn && Reap(*vrn, false)) {
        ADD_FAILURE() << "Vrn ended (" << vrn->code << ") before the server answered\n" << Diagnostics();
        return {};
      }
      const Answer a = Call(request);
      if (!a.error) return a;
      if (a.name == "org.freedesktop.DBus.Error.Failed") {
        EXPECT_EQ(a.text, "    VorlanBible Not Ready");
        sawNotReady = true;
      } else if (a.name != "org.freedesktop.DBus.Error.ServiceUnknown" &&
                 a.name != "org.freedesktop.DBus.Error.UnknownObject") {
        ADD_FAILURE() << a.name << ": " << a.text << "\n" << Diagnostics();
        return a;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the server never became ready\n" << Diagnostics();
    return {};
  }

  void Expect(const std::string& request, const std::string& reply) {
    const Answer a = Call(request);
    EXPECT_FALSE(a.error) << request << ": " << a.name << " " << a.text;
    EXPECT_EQ(a.text, reply) << request;
  }

  // The reference sequence; the server has just answered "GetVersionList" with error 6.
  void Sequence(const Answer& first) {
    EXPECT_EQ(first.text, "Error: (6) Server Not Open <GetVersionList>");
    Expect("OpenServer", "Reply: 2.10");
    Answer a = Call("GetVersionList");
    EXPECT_EQ(a.text, "Reply: KJV\r\nKJVS");
    a = Call("GetVersionTitleList");
    const auto titles = Split(a.text.substr(7), "\r\n");
    ASSERT_EQ(titles.size(), 2u) << a.text;
    EXPECT_EQ(titles[0].rfind("KJV - ", 0), 0u) << titles[0];
    EXPECT_EQ(titles[1].rfind("KJVS - ", 0), 0u) << titles[1];
    Expect("Options ;", "Reply: ");
    a = Call("GetBookAbbreviationsForVersion KJV");
    ASSERT_EQ(a.text.rfind("Reply: ", 0), 0u) << a.text;
    const auto abbrs = Split(a.text.substr(7), ";");
    ASSERT_EQ(abbrs.size(), 66u) << a.text;
    EXPECT_EQ(abbrs[0], "Ge");
    a = Call("GetBookNamesForVersion KJV");
    const auto names = Split(a.text.substr(7), ";");
    ASSERT_EQ(names.size(), 66u) << a.text;
    EXPECT_EQ(names[0], "Genesis");

    const Versification vs = ReadVersification();
    ASSERT_EQ(vs.books.size(), 66u);
    for (std::size_t b = 0; b < 66; ++b) {
      const std::string book = abbrs[b];
      Expect("GetChapterCountForBook KJV " + book, "Reply: " + std::to_string(vs.books[b].size()));
      for (std::size_t c = 0; c < vs.books[b].size(); ++c)
        Expect("GetVerseCountForChapter KJV " + book + " " + std::to_string(c + 1),
               "Reply: " + std::to_string(vs.books[b][c]));
    }
    EXPECT_EQ(Call("GetVerseCountForChapter KJV Ge 51").text, "Error: (2) Invalid Reference <Ge 51:1>");
    EXPECT_EQ(Call("GetVerseCountForChapter KJV Ge 0").text, "Error: (2) Invalid Reference <Ge 0:1>");

    const auto verses = ReadVerses();
    const std::string ex = Call("GetVerseText KJV \"Ex 32:32\"").text;
    EXPECT_NE(ex.find("--"), std::string::npos) << ex;
    EXPECT_EQ(ex, "Reply: " + Normalised(verses.at("2\t32\t32")));
    const std::string jn = Call("GetVerseText KJV \"1Jo 2:23\"").text;
    EXPECT_EQ(jn.find_first_of("[]"), std::string::npos) << jn;
    EXPECT_EQ(jn, "Reply: " + Normalised(verses.at("62\t2\t23")));

    // Searches against the scan of the source text.
    std::vector<vrntest::ScanVerse> scan;
    for (const std::string& v : Kjv().plain.verses) scan.push_back(vrntest::ScanOfSourceVerse(v, false));
    std::vector<std::string> refs;  // verse number -> "Abr c:v"
    refs.push_back("");
    for (std::size_t b = 0; b < 66; ++b)
      for (std::size_t c = 0; c < vs.books[b].size(); ++c)
        for (int v = 1; v <= vs.books[b][c]; ++v)
          refs.push_back(abbrs[b] + " " + std::to_string(c + 1) + ":" + std::to_string(v));
    const auto expected = [&](int first, int last) {
      std::string line;
      for (int v : vrntest::ScanQuery(scan, "in the beginning", true, first, last, 23146, false))
        line += (line.empty() ? "" : ";") + refs.at(static_cast<std::size_t>(v));
      return "Reply: " + line;
    };
    const std::string all = Call("GetSearchList KJV \"in the beginning\" 1 *").text;
    EXPECT_EQ(all, expected(1, vs.Verses()));
    EXPECT_NE(all.find("Ge 1:1"), std::string::npos);
    EXPECT_EQ(Call("GetSearchList KJV \"in the beginning\" T NewTestament").text, expected(23146, vs.Verses()));

    // The errors.
    EXPECT_EQ(Call("getversionlist").text, "Error: (0) Invalid Command <getversionlist>");
    EXPECT_EQ(Call("GetBookNamesForVersion NIV").text, "Error: (1) Version Not Found <NIV>");
    EXPECT_EQ(Call("GetChapterCountForBook KJV Xyz").text, "Error: (2) Invalid Reference <Xyz 1:1>");
    // Words that are in the text but never in this order find nothing; a word that is not
    // in the word list fails the search itself.
    EXPECT_EQ(Call("GetSearchList KJV \"god moses jesus\" 1 *").text, "Error: (3) No Verses Found <god moses jesus>");
    EXPECT_EQ(Call("GetSearchList KJV \"zzyzzx qqwwq\" 1 *").text, "Error: (4) Search Failed <zzyzzx qqwwq>");
    EXPECT_EQ(Call("GetSearchList KJV god 0 \"Zz 99:99\"").text, "Error: (5) Invalid Range <Zz 99:99>");
    a = Call("GetVerseCountForChapter KJV Ge x");
    EXPECT_TRUE(a.error);
    EXPECT_EQ(a.name, "org.vorlan.VorlanBible.Error.Unexpected") << a.text;
    Expect("Options *", "Reply: ");
    Expect("GetVersionList", "Reply: KJVKJVS");
    Expect("OpenServer", "Reply: 2.10");
    Expect("GetVersionList", "Reply: KJV\r\nKJVS");
    Expect("CloseServer", "Reply: CloseServer");
    Expect("GetVersionList", "Reply: KJV\r\nKJVS");  // still running
    Expect("CloseServer", "Reply: CloseServer");
  }
};

TEST_F(CSrvRun, RequestSequence) {
  StartBus();
  Process vrn = Spawn({program + "Vrn"}, env, box.root() + "vrn.out");
  bool notReady = false;
  const Answer first = FirstAnswer("GetVersionList", notReady, &vrn);
  Sequence(first);
  EXPECT_EQ(Wait(vrn, 60), 0) << Diagnostics();
}

TEST_F(CSrvRun, OneClientsFloodDelaysAnotherByAFewCallsAtMost) {
  StartBus();
  Process vrn = Spawn({program + "Vrn"}, env, box.root() + "vrn.out");
  bool notReady = false;
  FirstAnswer("GetVersionList", notReady, &vrn);
  Expect("OpenServer", "Reply: 2.10");
  const auto request = [](const QString& command) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.vorlan.VorlanBible", "/CSRV/ProcessVRNRequest",
                                                    "org.vorlan.VorlanBible.CSRV.IProcessVRNRequest",
                                                    "ExecuteRequest");
    m << command;
    return m;
  };
  QDBusConnection flood = QDBusConnection::connectToBus(QString::fromStdString(address), "csrv-flood");
  QDBusConnection other = QDBusConnection::connectToBus(QString::fromStdString(address), "csrv-other");
  ASSERT_TRUE(flood.isConnected() && other.isConnected());
  // The flood is sent whole before the other client asks; replies are taken in the order
  // they arrive.
  constexpr int kFlood = 400;
  int answered = 0, refused = 0, floodRepliesBeforeOther = -1;
  std::vector<std::string> unexpected;
  std::string otherReply;
  std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
  for (int i = 0; i < kFlood; ++i) {
    watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(
        flood.asyncCall(request("GetSearchList KJV \"in the beginning\" 1 *"), 300000)));
    QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
      const QDBusMessage r = w->reply();
      if (r.type() == QDBusMessage::ReplyMessage)
        ++answered;
      else if (r.errorName() == "org.freedesktop.DBus.Error.LimitsExceeded")
        ++refused;
      else
        unexpected.push_back(r.errorName().toStdString() + ": " + r.errorMessage().toStdString());
    });
  }
  QDBusPendingCallWatcher asked(other.asyncCall(request("GetVersionList"), 300000));
  QObject::connect(&asked, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
    floodRepliesBeforeOther = answered;
    const QDBusMessage r = w->reply();
    otherReply = r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty()
                     ? r.arguments().first().toString().toStdString()
                     : r.errorName().toStdString();
  });
  while (answered + refused + static_cast<int>(unexpected.size()) < kFlood || floodRepliesBeforeOther < 0) {
    if (Reap(vrn, false)) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(unexpected, std::vector<std::string>{});
  EXPECT_EQ(otherReply, "Reply: KJV\r\nKJVS");
  // The other client waited for the few calls the flood had in flight, not for the flood.
  EXPECT_GE(floodRepliesBeforeOther, 0);
  EXPECT_LE(floodRepliesBeforeOther, 8);
  EXPECT_GT(refused, kFlood / 2) << answered << " answered";
  EXPECT_EQ(answered + refused, kFlood);
  // The server serves normally once the flood is over.
  Expect("GetVersionList", "Reply: KJV\r\nKJVS");
  Expect("CloseServer", "Reply: CloseServer");
  EXPECT_EQ(Wait(vrn, 60), 0) << Diagnostics();
  watchers.clear();
  QDBusConnection::disconnectFromBus("csrv-flood");
  QDBusConnection::disconnectFromBus("csrv-other");
}

// Thirty clients each with four heavy calls in flight, and a polite client asking once: the
// bound is each client's, so the polite client's first call is answered, not refused as busy;
// and a client that never opened the server cannot close it under another.
TEST_F(CSrvRun, ManyClientsNeverRefuseAnotherClientsFirstCall) {
  StartBus();
  Process vrn = Spawn({program + "Vrn"}, env, box.root() + "vrn.out");
  bool notReady = false;
  FirstAnswer("GetVersionList", notReady, &vrn);
  Expect("OpenServer", "Reply: 2.10");
  const auto request = [](const QString& command) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.vorlan.VorlanBible", "/CSRV/ProcessVRNRequest",
                                                    "org.vorlan.VorlanBible.CSRV.IProcessVRNRequest",
                                                    "ExecuteRequest");
    m << command;
    return m;
  };
  const auto reply = [](const QDBusMessage& r) {
    return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() ? r.arguments().first().toString().toStdString()
                                                                              : r.errorName().toStdString();
  };
  // A stranger's CloseServer ends nothing.
  QDBusConnection stranger = QDBusConnection::connectToBus(QString::fromStdString(address), "csrv-stranger");
  ASSERT_TRUE(stranger.isConnected());
  EXPECT_EQ(reply(stranger.call(request("CloseServer"), QDBus::Block, 120000)), "Reply: CloseServer");
  EXPECT_FALSE(Reap(vrn, false));
  Expect("GetVersionList", "Reply: KJV\r\nKJVS");

  constexpr int kClients = 30, kCalls = 4;
  std::vector<QString> names;
  std::vector<std::string> replies;
  std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
  int done = 0;
  for (int c = 0; c < kClients; ++c) {
    names.push_back(QString("csrv-load-%1").arg(c));
    QDBusConnection load = QDBusConnection::connectToBus(QString::fromStdString(address), names.back());
    ASSERT_TRUE(load.isConnected());
    for (int i = 0; i < kCalls; ++i) {
      watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(
          load.asyncCall(request("GetSearchList KJV \"in the beginning\" 1 *"), 600000)));
      QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
        replies.push_back(reply(w->reply()).substr(0, 40));
        ++done;
      });
    }
  }
  QDBusConnection polite = QDBusConnection::connectToBus(QString::fromStdString(address), "csrv-polite");
  ASSERT_TRUE(polite.isConnected());
  std::string politeReply;
  QDBusPendingCallWatcher asked(polite.asyncCall(request("GetVersionList"), 600000));
  QObject::connect(&asked, &QDBusPendingCallWatcher::finished,
                   [&](QDBusPendingCallWatcher* w) { politeReply = reply(w->reply()); });
  while (done < kClients * kCalls || politeReply.empty()) {
    if (Reap(vrn, false)) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(politeReply, "Reply: KJV\r\nKJVS");
  // Every heavy call was within its client's bound: answered, none refused.
  EXPECT_EQ(std::count(replies.begin(), replies.end(), "org.freedesktop.DBus.Error.LimitsExceeded"), 0);
  EXPECT_EQ(static_cast<int>(replies.size()), kClients * kCalls);
  Expect("CloseServer", "Reply: CloseServer");
  EXPECT_EQ(Wait(vrn, 60), 0) << Diagnostics();
  watchers.clear();
  for (const QString& n : names) QDBusConnection::disconnectFromBus(n);
  QDBusConnection::disconnectFromBus("csrv-stranger");
  QDBusConnection::disconnectFromBus("csrv-polite");
}

TEST_F(CSrvRun, BusActivation) {
  // /regserver writes the activation file the bus reads at start.
  Process reg = Spawn({program + "Vrn", "/regserver"}, env, box.root() + "reg.out");
  ASSERT_EQ(Wait(reg, 60), 0) << vrntest::Sandbox::Read(box.root() + "reg.out.err");
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  const std::string file = std::string(data) + "/dbus-1/services/org.vorlan.VorlanBible.service";
  const std::string text = vrntest::Sandbox::Read(file);
  EXPECT_NE(text.find("[D-BUS Service]\nName=org.vorlan.VorlanBible\nExec='"), std::string::npos) << text;
  EXPECT_NE(text.find(fs::canonical(program + "Vrn").string() + "'"), std::string::npos) << text;
  StartBus();
  bool notReady = false;
  const Answer first = FirstAnswer("GetVersionList", notReady);
  EXPECT_TRUE(notReady) << "an activated server answers before it is ready";
  activated = OwnerPid();
  Sequence(first);
  // The activated program ends after the last CloseServer: its name leaves the bus (asked
  // without activating it again).
  bool gone = false;
  for (int i = 0; i < 600 && !gone; ++i) {
    QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "NameHasOwner");
    ask << QString("org.vorlan.VorlanBible");
    const QDBusMessage r = QDBusConnection(connectionName).call(ask);
    gone = r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() && !r.arguments().first().toBool();
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone);
  if (activated > 0) {
    for (int i = 0; i < 600 && fs::exists("/proc/" + std::to_string(activated)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(activated))) << "the activated Vrn did not end";
  }
  Process unreg = Spawn({program + "Vrn", "/unregserver"}, env, box.root() + "unreg.out");
  EXPECT_EQ(Wait(unreg, 60), 0);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Core});
