// A small version of its own books (code NonStdBible, which the range dialog treats as it
// treats the Apocrypha), compiled by our tools: two books, Esdras (Esd) and Maccabees (Mac),
// one chapter of 50 verses each. tsv2vrn writes only the 66 books of the standard
// versification, so the source tree and definition file are written here. Another name and
// first book's name give a second such version (a book name holding "{", "" and "}" is
// module data that rich text must escape).
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/kjvmodules.h"
#include "support/toolrun.h"

namespace vrntest {

// The module's folder under root, or empty when the build failed (its output is in
// root + the name in lower case + "/build.txt"). The catalogue it joins is that of userData
// (a folder of its own under root when empty), built by the vrn-tools of toolsFolder (this
// build's when empty; one beside a program folder takes that folder as the program's).
inline std::string BuildSmallApocrypha(const std::string& root, const std::string& name = "APC",
                                       const std::string& firstBook = "Esdras", const std::string& userData = "",
                                       const std::string& toolsFolder = "") {
  namespace fs = std::filesystem;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string base = root + lower + "/";
  for (const std::string& d : {std::string("src"), std::string("ctl"), std::string("work"), std::string("user"), name})
    fs::create_directories(base + d);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(base + name, std::ios::binary) << text;
  };
  write("ctl/" + name + ".def",
        "ModuleTitle \"Small Apocrypha\"\r\nModuleShortTitle " + name +
            "\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
            "NumberOfBooks 2 NumberOfChapters 2 NumberOfVerses 100\r\nDefineContents\r\n" +
            firstBook + " Esd 1 50\r\n50\r\nMaccabees Mac 1 50\r\n50\r\n");
  write("ctl/NewBkNms.Lst", firstBook + " Esd\r\nMaccabees Mac\r\n");
  write("src/Copyrite.Dat", "Public Domain\r\n");
  // Enough distinct words for the word index.
  unsigned r = 7;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 8) % n;
  };
  for (const char* book : {"Esd", "Mac"}) {
    std::string text;
    for (int v = 1; v <= 50; ++v) {
      text += "1:" + std::to_string(v);
      for (unsigned i = 0, words = 8 + next(6); i < words; ++i) {
        const unsigned w = next(2) ? next(400) : next(20);
        text += std::string(" ") + static_cast<char>('a' + w % 20) + static_cast<char>('a' + w / 20) + 'x';
      }
      text += ".\r\n";
    }
    write(std::string("src/") + book, text);
  }
  const std::string tools = toolsFolder.empty() ? KjvPlacesOfThisBuild().tools : toolsFolder;
  if (RunWithOutput({tools + "/vrn-tools", "BuildModule", "--source", base + "src/", "--destination",
                     base + name + "/", "--working", base + "work/", "--control", base + "ctl/", "--user-data",
                     userData.empty() ? base + "user/" : userData, "--power-user", name},
                    base + "build.txt", true) != 0)
    return {};
  return base + name + "/";
}

}  // namespace vrntest
