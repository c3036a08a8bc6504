// A small version of its own books whose first book's name holds "{", "\" and "}" (module data
// that rich text must escape), compiled by our tools the way smallapocrypha.h builds its own:
// "Es{d\r}as" (Esd) and "Maccabees" (Mac), one chapter of 5 verses each.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/kjvmodules.h"
#include "support/toolrun.h"

namespace vrntest {

// The module's folder under root, or empty when the build failed (its output is in
// root + "brc/build.txt").
inline std::string BuildBraceBooks(const std::string& root) {
  namespace fs = std::filesystem;
  const std::string base = root + "brc/";
  for (const char* d : {"src", "ctl", "work", "user", "BRC"}) fs::create_directories(base + d);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(base + name, std::ios::binary) << text;
  };
  write("ctl/BRC.def",
        "ModuleTitle \"Brace Books\"\r\nModuleShortTitle BRC\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
        "NumberOfBooks 2 NumberOfChapters 2 NumberOfVerses 10\r\nDefineContents\r\nEs{d\\r}as Esd 1 5\r\n5\r\n"
        "Maccabees Mac 1 5\r\n5\r\n");
  write("ctl/NewBkNms.Lst", "Es{d\\r}as Esd\r\nMaccabees Mac\r\n");
  write("src/Copyrite.Dat", "Public Domain\r\n");
  const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
  for (const char* book : {"Esd", "Mac"}) {
    std::string text;
    for (int v = 1; v <= 5; ++v) text += "1:" + std::to_string(v) + " " + book + " verse " + words[v - 1] + ".\r\n";
    write(std::string("src/") + book, text);
  }
  const std::string tools = KjvPlacesOfThisBuild().tools;
  if (RunWithOutput({tools + "/vrn-tools", "BuildModule", "--source", base + "src/", "--destination", base + "BRC/",
                     "--working", base + "work/", "--control", base + "ctl/", "--user-data", base + "user/",
                     "--power-user", "BRC"},
                    base + "build.txt", true) != 0)
    return {};
  return base + "BRC/";
}

}  // namespace vrntest
