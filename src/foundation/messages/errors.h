// The program's two error roads for internal failures.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// Raised by Signal; the text names unit and routine first ("IoLib:VBOpen - ...").
class VrnError : public std::runtime_error {
 public:
  explicit VrnError(const std::string& message) : std::runtime_error(message) {}
  // The return addresses of Signal's caller and up: the event loop that catches the error
  // reports where it was raised, not where it was caught. Empty for an error made elsewhere.
  std::vector<void*> Frames;
};

// Raises VrnError with the message.
[[noreturn]] void Signal(const std::string& message);
// Shows the message as an error (caption "Error"), logs it and returns.
void SignalContinue(const std::string& message);
// When flag is false: Signal("Fatal Error No. " + text).
void ErrChk(const std::string& text, bool flag);
