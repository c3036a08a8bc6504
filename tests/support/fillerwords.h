// Words for small compiled modules: four letters of consonant, vowel, consonant, vowel, none
// of them an English word a fixture's verses hold, so that a module's word list is large
// enough to compile without changing what its sentences find.
#pragma once

#include <string>
#include <vector>

namespace vrntest {

inline std::vector<std::string> FillerWords(std::size_t count = 600) {
  std::vector<std::string> words;
  for (char a : std::string("bcdfghjk"))
    for (char b : std::string("aeiou"))
      for (char c : std::string("klmnprst"))
        for (char d : std::string("ao")) words.push_back({a, b, c, d});
  words.resize(count);
  return words;
}

}  // namespace vrntest
