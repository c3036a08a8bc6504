// Message-file fixtures: a complete file of 333 sections with chosen bodies, made by the
// program's own writer, written into a sandbox, optionally changed after sealing.
#pragma once

#include <functional>
#include <string>

#include "foundation/messages/msgwriter.h"

namespace vrntest {

// The bodies every loadable fixture needs: section 1 (title, version), section 9 (title and
// the twelve captions), 13 (the editor's group texts) and 17 and 28 (empty lists).
TMessageBodies StandardMessageBodies();

// The lines of a sealed file; `change` may damage them after the check number was set.
TStringList MessageFileLines(const TMessageBodies& bodies,
                             const std::function<void(TStringList&)>& change = nullptr);

// Writes lines with CR LF; answers the path.
std::string WriteMessageFile(const std::string& path, const TStringList& lines);

// The shipped file, as the build staged it.
std::string StagedMessageFile();

}  // namespace vrntest
