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
#include <cstdlib>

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
  const std::string folder = InstanceFolder();
  if (folder.empty()) {
    errors_ |= kErrorLock | kErrorServer;
    return InstanceRole::Unguarded;
  }
  const std::string key = InstanceKey(instanceName);
  lockPath_ = folder + key + ".lock";
  socketPath_ = folder + key + ".sock";
  lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    errors_ |= kErrorLock;
    return InstanceRole::Unguarded;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(lockFd_);
    lockFd_ = -1;
    if (!held) {
      errors_ |= kErrorLock;
      return InstanceRole::Unguarded;
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath_));
    if (socket.waitForConnected(2000)) {
      socket.write(kInstanceSignal);
      socket.waitForBytesWritten(2000);
      socket.disconnectFromServer();
    }
    return InstanceRole::Second;
  }
  // The lock is ours: a socket left by an instance that crashed is stale.
  QLocalServer::removeServer(QString::fromStdString(socketPath_));
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(QString::fromStdString(socketPath_))) {
    errors_ |= kErrorServer;
    server_.reset();
    return InstanceRole::First;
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
  return gGuard->Start(InstanceName(), std::move(onSignal));
}

void FinalizeMultInst() {
  delete gGuard;
  gGuard = nullptr;
}
