#include "shell/startup/ui/multinst.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "foundation/msgs.h"
#include "foundation/startuplog.h"
#include "foundation/vrntypes.h"

const char kInstanceSignal[] = "VRN-ACTIVATE\n";

namespace {

constexpr int kErrorServer = 1;  // the listener could not be set up
constexpr int kErrorLock = 2;    // the lock file could not be opened or locked
// A second instance connects, writes its one line and goes; a connection that stays silent
// longer than this is no second instance.
constexpr int kIdleMilliseconds = 2000;
// Second instances come one at a time from the user's own starts; a few at once is plenty,
// more are refused so that nothing can hold the program's sockets.
constexpr int kMaxConnections = 4;

bool OwnPrivateFolder(const std::string& folder) {
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::lstat(folder.c_str(), &st) != 0) return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

// Only a process of this user may wake the running instance.
bool PeerIsThisUser(QLocalSocket* socket) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  const int fd = static_cast<int>(socket->socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

}  // namespace

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime && *runtime ? runtime : "/tmp";
  if (base.back() != '/') base += '/';
  const std::string folder =
      base + (runtime && *runtime ? std::string("vorlan-bible") : "vorlan-bible-" + std::to_string(::geteuid()));
  return OwnPrivateFolder(folder) ? folder + "/" : std::string();
}

std::string InstanceKey(const std::string& instanceName) {
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(instanceName), QCryptographicHash::Sha256);
  return digest.toHex().left(32).toStdString();
}

std::string InstanceName() { return "Vorlan Bible" + gUserDataPath; }

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() { Stop(); }

InstanceRole SingleInstance::Start(const std::string& instanceName, std::function<void()> onSignal) {
  problem_.clear();
  const std::string folder = InstanceFolder();
  if (folder.empty()) {
    errors_ |= kErrorLock | kErrorServer;
    problem_ = "no private runtime folder";
    return InstanceRole::Unguarded;
  }
  const std::string key = InstanceKey(instanceName);
  lockPath_ = folder + key + ".lock";
  socketPath_ = folder + key + ".sock";
  return Guard(onSignal, true);
}

namespace {

// The process the lock file names; 0 when it names none.
pid_t LockHolder(int fd) {
  char buffer[32] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return 0;
  const long pid = std::strtol(buffer, nullptr, 10);
  return pid > 0 && pid < (1L << 22) ? static_cast<pid_t>(pid) : 0;
}

bool ProcessAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

InstanceRole SingleInstance::Guard(const std::function<void()>& onSignal, bool takeOver) {
  lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    errors_ |= kErrorLock;
    problem_ = "the lock file " + lockPath_ + " cannot be opened";
    return InstanceRole::Unguarded;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    const pid_t holder = held ? LockHolder(lockFd_) : 0;
    ::close(lockFd_);
    lockFd_ = -1;
    if (!held) {
      errors_ |= kErrorLock;
      problem_ = "the lock file " + lockPath_ + " cannot be locked";
      return InstanceRole::Unguarded;
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath_));
    if (socket.waitForConnected(2000)) {
      socket.write(kInstanceSignal);
      socket.waitForBytesWritten(2000);
      socket.disconnectFromServer();
      return InstanceRole::Second;
    }
    // The holder does not answer. Gone (the lock outlived it in a process it left behind):
    // the lock is taken over with a new file. Still running: the user is told.
    if (takeOver && !ProcessAlive(holder)) {
      ::unlink(lockPath_.c_str());
      QLocalServer::removeServer(QString::fromStdString(socketPath_));
      return Guard(onSignal, false);
    }
    problem_ = "the running instance (process " + std::to_string(holder) + ") does not answer on " + socketPath_;
    return InstanceRole::Unreachable;
  }
  // The lock is ours: a socket left by an instance that crashed is stale.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(lockFd_, 0) != 0 || ::pwrite(lockFd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    errors_ |= kErrorLock;
  QLocalServer::removeServer(QString::fromStdString(socketPath_));
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(QString::fromStdString(socketPath_))) {
    // Without a listener the lock would only keep every later start out: it is given up.
    errors_ |= kErrorServer;
    problem_ = "cannot listen on " + socketPath_ + ": " + server_->errorString().toStdString();
    server_.reset();
    ::close(lockFd_);
    lockFd_ = -1;
    return InstanceRole::Unguarded;
  }
  QLocalServer* server = server_.get();
  auto held = std::make_shared<int>(0);
  QObject::connect(server, &QLocalServer::newConnection, server, [server, onSignal, held] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (*held >= kMaxConnections || !PeerIsThisUser(socket)) {
        socket->abort();
        continue;
      }
      ++*held;
      QObject::connect(socket, &QObject::destroyed, server, [held] { --*held; });
      // Silence ends the connection; every signal read restarts the wait.
      auto* idle = new QTimer(socket);
      idle->setSingleShot(true);
      idle->setInterval(kIdleMilliseconds);
      QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
      idle->start();
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, onSignal, idle] {
        buffer->append(socket->readAll());
        const QByteArray signal(kInstanceSignal);
        // Each whole signal in what arrived is acted on once; anything else ends the
        // connection.
        int count = 0;
        while (buffer->startsWith(signal)) {
          buffer->remove(0, signal.size());
          ++count;
        }
        const bool garbage = !signal.startsWith(*buffer);
        // What a signal does may end the program and this connection with it.
        QPointer<QLocalSocket> alive(socket);
        for (; count > 0 && alive; --count)
          if (onSignal) onSignal();
        if (!alive) return;
        if (garbage) {
          socket->abort();
          return;
        }
        idle->start();
      });
    }
  });
  return InstanceRole::First;
}

void SingleInstance::Stop() {
  if (server_) {
    server_->close();
    server_.reset();
  }
  if (lockFd_ >= 0) {
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

namespace {
SingleInstance* gGuard = nullptr;
}

InstanceRole InitialMultInst(std::function<void()> onSignal) {
  if (!gGuard) gGuard = new SingleInstance;
  const InstanceRole role = gGuard->Start(InstanceName(), std::move(onSignal));
  if (gGuard->Problem().empty()) return role;
  // The start-up log is the user data folder's, as the start sets it up later.
  if (!gUserDataPath.empty() && gStartupLogPath.empty()) SetStartupLogPath(gUserDataPath, true);
  const std::string line = "MultInst: " + gGuard->Problem();
  StartupLog(line);
  std::fprintf(stderr, "Vrn: %s\n", line.c_str());
  if (role == InstanceRole::Unreachable)
    MessageBox("Vorlan Bible is already running for this user data folder, but it does not answer. Close it (or end "
               "its process) and start the program again.",
               kMsgError, kMsgStylePlain, "Vorlan Bible");
  return role;
}

void FinalizeMultInst() {
  delete gGuard;
  gGuard = nullptr;
}
