// Tool 18: the audio Bible's control file (engine/codecs/audiocontrol.h) from a timing text of
// one verse a line: book, chapter ":" verse, and the verse's start in its chapter's recording
// as minutes ":" seconds "." fraction. The source field names the timing text, the destination
// field the control file; a run that logs a line leaves the old control file as it was.
#pragma once

#include <string>

// The time text in milliseconds: digits before ":" are minutes, after it seconds, after "."
// the fraction (its first three digits, padded with "0", are milliseconds); a text without
// ":" is minutes. -1 for any other character, or a time beyond 2^31 - 1 ms.
int ConvertTimeToMilliSeconds(const std::string& text);

// True when no line was logged and the control file was replaced.
bool CreateAudioControlFile();
