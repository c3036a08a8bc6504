// What a print job wrote after its rich-text header, as the tests of the jobs compare it.
#pragma once

#include <string>

#include "study/printing/printjob.h"

namespace vrntest {

// The lines after the header (which ends in the line that starts the plain text).
inline TStringList PrintedBody(const Print::TPrintJob& job) {
  TStringList body;
  bool in = false;
  for (const std::string& l : job.Written) {
    if (in) body.push_back(l);
    in = in || l.rfind("\\pard\\plain", 0) == 0;
  }
  return body;
}

}  // namespace vrntest
