#include "platform/qt/x11windows.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "platform/files.h"

// Xlib last: its macros (None, Bool, Status...) must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace plat::x11 {
namespace {

std::mutex gMutex;
Display* gDisplay = nullptr;
bool gTried = false;
bool gXTest = false;

// Xlib reports a request on a window that has gone through the error handler; the caller's
// answer says what failed.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Window ToWindow(std::intptr_t handle) { return static_cast<Window>(handle & ~kForeignTag); }

Atom AtomOf(const char* name) { return XInternAtom(gDisplay, name, False); }

// The items of a window property of 32-bit format.
std::vector<unsigned long> Longs(Window w, Atom property, Atom type) {
  std::vector<unsigned long> out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(gDisplay, w, property, 0, 65536, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return out;
}

// A text property of 8-bit format as bytes; empty when missing.
std::string Bytes(Window w, Atom property, Atom type) {
  std::string out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(gDisplay, w, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 8)
    out.assign(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return out;
}

bool Supported(const char* name) {
  const Atom wanted = AtomOf(name);
  for (unsigned long a : Longs(DefaultRootWindow(gDisplay), AtomOf("_NET_SUPPORTED"), XA_ATOM))
    if (a == wanted) return true;
  return false;
}

std::string ClassOf(Window w) {
  XClassHint hint{nullptr, nullptr};
  std::string cls;
  if (XGetClassHint(gDisplay, w, &hint) != 0) {
    if (hint.res_class != nullptr) cls = hint.res_class;
  }
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return cls;
}

// Latin-1 (WM_NAME's STRING) as UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
  std::u16string wide;
  for (unsigned char c : text) wide += static_cast<char16_t>(c);
  return Utf16ToUtf8(wide);
}

std::string TitleOf(Window w) {
  const std::string utf8 = Bytes(w, AtomOf("_NET_WM_NAME"), AtomOf("UTF8_STRING"));
  if (!utf8.empty()) return Utf8ToCodePageForDisplay(utf8);
  return Utf8ToCodePageForDisplay(Latin1ToUtf8(Bytes(w, XA_WM_NAME, XA_STRING)));
}

// A frame of a window manager that keeps no client list holds the client below it.
Window ClientOf(Window w, int depth) {
  if (!ClassOf(w).empty() || depth == 0) return w;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(gDisplay, w, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == 0; ++i) {
      const Window c = ClientOf(children[i], depth - 1);
      if (!ClassOf(c).empty()) found = c;
    }
  }
  if (children != nullptr) XFree(children);
  return found != 0 ? found : w;
}

std::vector<Window> ClientWindows() {
  const Window root = DefaultRootWindow(gDisplay);
  std::vector<Window> top;
  std::vector<unsigned long> list = Longs(root, AtomOf("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
  if (!list.empty()) {
    // Bottom to top as kept; listed top first.
    top.assign(list.rbegin(), list.rend());
    return top;
  }
  list = Longs(root, AtomOf("_NET_CLIENT_LIST"), XA_WINDOW);
  if (!list.empty()) {
    top.assign(list.begin(), list.end());
    return top;
  }
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(gDisplay, root, &r, &parent, &children, &count) != 0) {
    for (unsigned i = count; i-- > 0;) {
      XWindowAttributes a;
      if (XGetWindowAttributes(gDisplay, children[i], &a) != 0 && a.map_state == IsViewable && !a.override_redirect)
        top.push_back(ClientOf(children[i], 2));
    }
  }
  if (children != nullptr) XFree(children);
  return top;
}

bool Contains(const std::vector<unsigned long>& list, unsigned long value) {
  for (unsigned long v : list)
    if (v == value) return true;
  return false;
}

// Whether the focus window is the window or lies inside it.
bool FocusLiesIn(Window target) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(gDisplay, &focus, &revert);
  const Window root = DefaultRootWindow(gDisplay);
  for (int depth = 0; focus != 0 && focus != PointerRoot && depth < 64; ++depth) {
    if (focus == target) return true;
    if (focus == root) return false;
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    const Status ok = XQueryTree(gDisplay, focus, &r, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    if (ok == 0) return false;
    focus = parent;
  }
  return false;
}

bool Confirmed(Window target, bool activeKept) {
  if (!FocusLiesIn(target)) return false;
  if (!activeKept) return true;
  const std::vector<unsigned long> active =
      Longs(DefaultRootWindow(gDisplay), AtomOf("_NET_ACTIVE_WINDOW"), XA_WINDOW);
  return !active.empty() && active.front() == target;
}

KeySym SymOf(int vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  switch (vk) {
    case 16:
      return XK_Shift_L;
    case 17:
      return XK_Control_L;
    case 18:
      return XK_Alt_L;
    case 13:
      return XK_Return;
    case 9:
      return XK_Tab;
    case 27:
      return XK_Escape;
    case 32:
      return XK_space;
    default:
      return NoSymbol;
  }
}

}  // namespace

bool Open() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gTried) return gDisplay != nullptr;
  gTried = true;
  gDisplay = XOpenDisplay(nullptr);
  if (gDisplay == nullptr) return false;
  XSetErrorHandler(IgnoreErrors);
  int event = 0, error = 0, major = 0, minor = 0;
  gXTest = XTestQueryExtension(gDisplay, &event, &error, &major, &minor) != 0;
  return true;
}

bool Available() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gDisplay != nullptr;
}

void Close() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gDisplay != nullptr) XCloseDisplay(gDisplay);
  gDisplay = nullptr;
  gTried = false;
}

std::vector<WindowInfo> OtherWindows(const std::vector<unsigned long>& ownWindows) {
  std::lock_guard<std::mutex> lock(gMutex);
  std::vector<WindowInfo> out;
  if (gDisplay == nullptr) return out;
  const Atom pidAtom = AtomOf("_NET_WM_PID");
  const unsigned long self = static_cast<unsigned long>(::getpid());
  for (Window w : ClientWindows()) {
    if (Contains(ownWindows, w)) continue;
    const std::vector<unsigned long> pid = Longs(w, pidAtom, XA_CARDINAL);
    if (!pid.empty() && pid.front() == self) continue;
    const std::string cls = ClassOf(w);
    if (cls.empty()) continue;
    out.push_back({Utf8ToCodePageForDisplay(cls), TitleOf(w), static_cast<std::intptr_t>(w) | kForeignTag});
  }
  return out;
}

long ProcessOf(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gDisplay == nullptr || !IsForeign(handle)) return 0;
  const Window w = ToWindow(handle);
  const std::vector<unsigned long> pid = Longs(w, AtomOf("_NET_WM_PID"), XA_CARDINAL);
  if (pid.size() != 1 || pid.front() == 0 || pid.front() > 0x3FFFFFFFul) return 0;
  const std::string machine = Bytes(w, XA_WM_CLIENT_MACHINE, XA_STRING);
  if (!machine.empty()) {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || machine != host) return 0;
  }
  return static_cast<long>(pid.front());
}

bool IsWindow(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gDisplay == nullptr || !IsForeign(handle)) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(gDisplay, ToWindow(handle), &a) != 0;
}

bool BringToTop(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  XWindowAttributes a;
  if (gDisplay == nullptr || !IsForeign(handle) || XGetWindowAttributes(gDisplay, ToWindow(handle), &a) == 0) {
    errno = EBADF;
    return false;
  }
  const Window w = ToWindow(handle);
  if (Supported("_NET_ACTIVE_WINDOW")) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = AtomOf("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // from a pager: honoured without a user time
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(gDisplay, DefaultRootWindow(gDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XRaiseWindow(gDisplay, w);
    XSetInputFocus(gDisplay, w, RevertToParent, CurrentTime);
  }
  XFlush(gDisplay);
  errno = 0;
  return true;
}

bool KeysInto(std::intptr_t handle, const std::vector<KeyStroke>& keys) {
  std::lock_guard<std::mutex> lock(gMutex);
  XWindowAttributes a;
  if (gDisplay == nullptr || !IsForeign(handle) || XGetWindowAttributes(gDisplay, ToWindow(handle), &a) == 0) {
    errno = EBADF;
    return false;
  }
  if (!gXTest) {
    errno = ENOTSUP;
    return false;
  }
  std::vector<KeyCode> codes;
  for (const KeyStroke& k : keys) {
    const KeySym sym = SymOf(k.virtualKey);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(gDisplay, sym);
    if (code == 0) {
      errno = ENOTSUP;
      return false;
    }
    codes.push_back(code);
  }
  const Window target = ToWindow(handle);
  const bool activeKept = Supported("_NET_ACTIVE_WINDOW");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  bool ready = false;
  for (;;) {
    XSync(gDisplay, False);
    if ((ready = Confirmed(target, activeKept))) break;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ready) {
    // Nobody moves the focus between the last look and the keys.
    XGrabServer(gDisplay);
    ready = Confirmed(target, activeKept);
    if (ready)
      for (std::size_t i = 0; i < keys.size(); ++i) XTestFakeKeyEvent(gDisplay, codes[i], keys[i].keyUp ? False : True, CurrentTime);
    XUngrabServer(gDisplay);
    XSync(gDisplay, False);
  }
  errno = ready ? 0 : EAGAIN;
  return ready;
}

}  // namespace plat::x11
