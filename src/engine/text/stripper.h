// Splitting of a raw source token into punctuation pieces and a word, with the classes of
// the module being compiled (note type 12, pointer -1). The compiler, the notes builder,
// the editor's checks and the shell share these.
#pragma once

#include <string>

// The token begins with "!!": accepted though it holds otherwise invalid characters.
bool AllowInvalidToken(const std::string& text);

// The join mark: a token of its own whose neighbours are written without a blank between.
inline constexpr char kJoinMark = '\x1E';

// Splits the token in place into prefix + word + suffix. Prefix and suffix pieces begin with
// a blank and a marker: " +" for a token of punctuation only, " -" for leading punctuation
// of a word, two blanks before trailing punctuation and a closing character. The word goes
// through the current data set's Replace.Lst. False only for the join mark (the next token
// joins on).
bool Stripper(std::string& token, std::string& prefix, std::string& suffix, char closeCharacter,
              char openCharacter);
