// The text of the VrnError a call raises, or "(nothing raised)".
#pragma once

#include <functional>
#include <string>

#include "foundation/messages/errors.h"

namespace vrntest {

inline std::string RaisedText(const std::function<void()>& f) {
  try {
    f();
  } catch (const VrnError& e) {
    return e.what();
  }
  return "(nothing raised)";
}

}  // namespace vrntest
