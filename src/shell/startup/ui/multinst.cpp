#include "shell/startup/ui/multinst.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"

const char kInstanceSignal[] = "VRN-ACTIVATE\n";
const char kInstanceAcknowledgement[] = "VRN-ACTIVATED\n";

namespace {

constexpr int kErrorServer = 1;  // the listener could not be set up
constexpr int kErrorLock = 2;    // the lock file could not be opened or locked
// A second instance connects, writes its one line and goes; a connection that stays silent
// longer than this is no second instance.
constexpr int kIdleMilliseconds = 2000;
// Second instances come one at a time from the user's own starts; a few at once is plenty,
// more are refused so that nothing can hold the program's sockets.
constexpr int kMaxConnections = 4;
// How long a second instance waits for the running one's acknowledgement.
constexpr int kAcknowledgementSeconds = 2;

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
bool PeerIsThisUser(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// The socket's address; false when the path does not fit.
bool SocketAddress(const std::string& path, sockaddr_un& addr) {
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

// One second instance's connection: its signals are read as they come, silence or anything
// but a signal ends it.
class TInstancePeer final : public QObject {
 public:
  TInstancePeer(int fd, std::function<void()> onSignal, QObject* parent)
      : QObject(parent), fd_(fd), onSignal_(std::move(onSignal)), notifier_(fd, QSocketNotifier::Read, this) {
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleMilliseconds);
    connect(&idle_, &QTimer::timeout, this, &TInstancePeer::End);
    connect(&notifier_, &QSocketNotifier::activated, this, &TInstancePeer::Read);
    idle_.start();
  }
  ~TInstancePeer() override {
    notifier_.setEnabled(false);
    ::close(fd_);
  }
  // Nothing came yet: such a connection makes room for a new one when the few are held.
  bool Silent() const { return !spoke_; }
  void End() {
    notifier_.setEnabled(false);
    idle_.stop();
    ended_ = true;
    deleteLater();
  }
  bool Ended() const { return ended_; }

 private:
  void Read() {
    bool closed = false;
    for (;;) {
      char chunk[256];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n > 0) {
        spoke_ = true;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        // Read in bounded portions; what is left waits for the next notification.
        if (buffer_.size() > 64 * sizeof kInstanceSignal) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    const std::string signal(kInstanceSignal);
    // Each whole signal in what arrived is acted on once; anything else ends the connection.
    int count = 0;
    std::size_t at = 0;
    while (buffer_.compare(at, signal.size(), signal) == 0) {
      at += signal.size();
      ++count;
    }
    buffer_.erase(0, at);
    const bool garbage = signal.compare(0, buffer_.size(), buffer_) != 0;
    // Each signal is acknowledged as it is taken, before what it does may end the program.
    const std::string ack(kInstanceAcknowledgement);
    for (int i = 0; i < count; ++i) {
      if (::send(fd_, ack.data(), ack.size(), MSG_NOSIGNAL | MSG_DONTWAIT) != static_cast<ssize_t>(ack.size())) {
        closed = true;
        count = i;
        break;
      }
    }
    // What a signal does may end the program and this connection with it.
    QPointer<TInstancePeer> alive(this);
    for (; count > 0 && alive; --count)
      if (onSignal_) onSignal_();
    if (!alive) return;
    if (garbage || closed) {
      End();
      return;
    }
    idle_.start();
  }

  int fd_;
  std::function<void()> onSignal_;
  QSocketNotifier notifier_;
  QTimer idle_;
  std::string buffer_;
  bool spoke_ = false;
  bool ended_ = false;
};

}  // namespace

// The first instance's listening socket, served from the GUI thread's event loop.
class TInstanceListener final : public QObject {
 public:
  // The socket file is made for this user alone; "" when it listens, else why not.
  std::string Listen(const std::string& path, std::function<void()> onSignal) {
    onSignal_ = std::move(onSignal);
    sockaddr_un addr;
    if (!SocketAddress(path, addr)) return "the socket path is too long";
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return std::strerror(errno);
    ::unlink(path.c_str());
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
        ::listen(fd_, 16) != 0) {
      const std::string why = std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
      return why;
    }
    path_ = path;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TInstanceListener::Accept);
    return {};
  }
  ~TInstanceListener() override {
    notifier_.reset();
    // The peers first, while the count they lower is still here.
    qDeleteAll(findChildren<TInstancePeer*>(Qt::FindDirectChildrenOnly));
    if (fd_ >= 0) {
      ::close(fd_);
      ::unlink(path_.c_str());
    }
  }

 private:
  void Accept() {
    for (;;) {
      const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (peer < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (!PeerIsThisUser(peer)) {
        ::close(peer);
        continue;
      }
      if (held_ >= kMaxConnections) {
        // One that ended, or the longest held of the silent ones, makes room; when every one
        // began to speak the new one is refused.
        TInstancePeer* room = nullptr;
        for (TInstancePeer* p : findChildren<TInstancePeer*>(Qt::FindDirectChildrenOnly))
          if (p->Ended() || p->Silent()) {
            room = p;
            break;
          }
        if (!room) {
          ::close(peer);
          continue;
        }
        delete room;
      }
      ++held_;
      auto* p = new TInstancePeer(peer, onSignal_, this);
      connect(p, &QObject::destroyed, this, [this] { --held_; });
    }
  }

  int fd_ = -1;
  int held_ = 0;
  std::string path_;
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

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

// The second instance's one line to the running one, within two seconds, and its
// acknowledgement within two more; false when it does not answer.
bool SendSignal(const std::string& path) {
  sockaddr_un addr;
  if (!SocketAddress(path, addr)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  bool sent = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
    const std::size_t size = std::strlen(kInstanceSignal);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::send(fd, kInstanceSignal + done, size - done, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    sent = done == size;
  }
  if (sent) {
    const timeval wait{kAcknowledgementSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string ack(kInstanceAcknowledgement);
    std::string got;
    while (got.size() < ack.size()) {
      char chunk[32];
      const ssize_t n = ::recv(fd, chunk, std::min(sizeof chunk, ack.size() - got.size()), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got.append(chunk, static_cast<std::size_t>(n));
    }
    sent = got == ack;
  }
  ::close(fd);
  return sent;
}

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
    if (SendSignal(socketPath_)) return InstanceRole::Second;
    // The holder does not answer. Gone (the lock outlived it in a process it left behind):
    // the lock is taken over with a new file. Still running: the user is told.
    if (takeOver && !ProcessAlive(holder)) {
      ::unlink(lockPath_.c_str());
      ::unlink(socketPath_.c_str());
      return Guard(onSignal, false);
    }
    problem_ = "the running instance (process " + std::to_string(holder) + ") does not answer on " + socketPath_;
    return InstanceRole::Unreachable;
  }
  // The lock is ours: a socket left by an instance that crashed is stale.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(lockFd_, 0) != 0 || ::pwrite(lockFd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    errors_ |= kErrorLock;
  server_ = std::make_unique<TInstanceListener>();
  if (const std::string why = server_->Listen(socketPath_, onSignal); !why.empty()) {
    // Without a listener the lock would only keep every later start out: it is given up.
    errors_ |= kErrorServer;
    problem_ = "cannot listen on " + socketPath_ + ": " + why;
    server_.reset();
    ::close(lockFd_);
    lockFd_ = -1;
    return InstanceRole::Unguarded;
  }
  return InstanceRole::First;
}

void SingleInstance::Stop() {
  server_.reset();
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
