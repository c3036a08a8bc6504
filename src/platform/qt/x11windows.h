// Other programs' windows on an X11 display, over a connection of our own (libX11 and the
// XTEST extension): the window list's entries after ours, raising one, and typing into one.
// Installed by InstallQtWindowServices on the "xcb" platform when no Wayland display is set;
// elsewhere (Wayland, offscreen) nothing of it runs and no other program is listed, raised or
// typed into.
//
// A foreign window's handle is its X window id with kForeignTag set, so it can never be taken
// for one of our widgets' addresses.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/hooks.h"
#include "platform/windowservices.h"

namespace plat::x11 {

inline constexpr std::intptr_t kForeignTag = std::intptr_t{1} << 62;

inline bool IsForeign(std::intptr_t handle) { return (handle & kForeignTag) != 0 && handle > 0; }

// Opens the connection (once); false when the display cannot be reached.
bool Open();
// Whether Open succeeded (and the connection was not closed since).
bool Available();
void Close();

// Other programs' top-level windows, top first: _NET_CLIENT_LIST_STACKING where the window
// manager keeps it, else _NET_CLIENT_LIST, else the root's mapped children. Ours (by window id
// or by _NET_WM_PID) are left out. Class is WM_CLASS's class; title _NET_WM_NAME, else WM_NAME,
// in Windows-1252.
std::vector<WindowInfo> OtherWindows(const std::vector<unsigned long>& ownWindows);

bool IsWindow(std::intptr_t handle);
// The process id the window's client wrote into _NET_WM_PID; 0 without one, for a value out
// of range, and for a client that names another machine in WM_CLIENT_MACHINE (its pid is not
// one of this machine's processes).
long ProcessOf(std::intptr_t handle);
// _NET_ACTIVE_WINDOW to the window manager where it keeps it, else raised and focused.
bool BringToTop(std::intptr_t handle);
// Polls at most a second until the X input focus lies in the window and, where the window
// manager keeps _NET_ACTIVE_WINDOW, that names it; then, under one server grab, checks again
// and sends the keys through XTEST. False (errno EAGAIN) when the focus was never confirmed,
// ENOTSUP without XTEST, EBADF for a window that is none.
bool KeysInto(std::intptr_t handle, const std::vector<KeyStroke>& keys);

}  // namespace plat::x11
