// FindTok's texts already made for the data set, reached without the call: the display-text
// builder asks for every token of every verse, nearly always one whose text is kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/text/versetext.h"
#include "engine/versions/dbcontrol.h"

// The text FindTok (token, true) gives the token. A kept text is returned in place (valid until
// the next text is made for the set) and leaves CurrentWord and LastToken as they were, which
// stay a consistent pair; any other text is made by FindTok and is CurrentWord.
// blankMark, when given, tells whether the text holds character 28.
inline std::string_view TokenText(TMds& m, const TVersionStd& v, TInt token, bool* blankMark = nullptr) {
  if (!(v.StrongsNumbers == 1 && static_cast<std::int64_t>(token) >= v.StrongsBase) && token != m.LastToken) {
    const std::size_t words = static_cast<std::size_t>(std::max<TInt>(m.WordCount, 0));
    if (m.WordTexts.size() == words + 128) {
      const TMds::TWordText* kept = nullptr;
      if (token >= 257 && static_cast<std::size_t>(token - 257) < words)
        kept = &m.WordTexts[static_cast<std::size_t>(token - 257)];
      else if (token >= kFirstHotToken && token < 128)
        kept = &m.WordTexts[words + static_cast<std::size_t>(token)];
      if (kept != nullptr && kept->Source != 0) {
        if (kept->Source == 2)
          gWordIndexEntry = TWordIndexEntry{kept->XrefOffset, kept->XrefLength, kept->WordLength, kept->TokenOffset};
        if (blankMark != nullptr) *blankMark = kept->BlankMark;
        return std::string_view(m.WordTextPool).substr(kept->Offset, kept->Length);
      }
    }
  }
  FindTok(token, true);
  if (blankMark != nullptr) *blankMark = m.CurrentWord.find('\x1c') != std::string::npos;
  return m.CurrentWord;
}
