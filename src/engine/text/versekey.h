// The verse key that starts a line of verse-keyed source text: token 1 as "c:v".
#pragma once

#include <string>

// True when the line's first token is a verse key: digits and colons with a digit on each
// side of the first colon, an optional trailing "." dropped; key gets the token.
bool LineVerseKey(const std::string& line, std::string& key);
