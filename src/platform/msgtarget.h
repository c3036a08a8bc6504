// Controls that answer window messages sent to them by handle (SysSendMessage). A control
// registers itself under its handle while it lives; a send to a handle that no control holds
// answers 0, as a send to a destroyed window does. The rich-text box answers the EM_ messages
// and WM_VSCROLL; a widget's handle is its QWidget address.
#pragma once

#include <cstdint>

namespace plat {

class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  virtual std::intptr_t HandleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

// Registers target under handle (a later registration of the same handle replaces it).
void RegisterMessageTarget(std::intptr_t handle, MessageTarget* target);
// Removes the registration if it is still target's.
void UnregisterMessageTarget(std::intptr_t handle, MessageTarget* target);
// The control registered under handle, or nullptr.
MessageTarget* FindMessageTarget(std::intptr_t handle);
// Sends a message to the control under handle; 0 when there is none.
std::intptr_t SendToTarget(std::intptr_t handle, unsigned message, std::intptr_t wParam, std::intptr_t lParam);

}  // namespace plat
