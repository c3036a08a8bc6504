// mkhelp: builds the help of one language for the program folder.
//
//   mkhelp PAGES_FOLDER OUTPUT_FOLDER LNG
//
// Writes OUTPUT_FOLDER/Help<LNG>.CHM (the map: per line a context number, a blank and a page
// file name), the pages in OUTPUT_FOLDER/Help<LNG>/ (a contents page linking every topic and
// one page per context headed by its topic names; an authored page of the same name in
// PAGES_FOLDER takes the generated one's place) and OUTPUT_FOLDER/Vrn.H.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/help.h"
#include "foundation/winsys_files.h"

namespace fs = std::filesystem;

namespace {

std::string PageName(int context) {
  if (context == 0) return "Contents.html";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Context%03d.html", context);
  return buffer;
}

// Topic names are plain ASCII identifiers; nothing needs escaping.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>" + title +
         "</title></head>\n<body>\n" + body + "</body></html>\n";
}

bool Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkhelp PAGES_FOLDER OUTPUT_FOLDER LNG\n");
    return 2;
  }
  const fs::path authored = argv[1];
  const fs::path out = argv[2];
  const std::string language = argv[3];
  const std::string base = "Help" + language;
  const fs::path pages = out / base;
  std::error_code ec;
  fs::create_directories(pages, ec);
  if (ec) {
    std::fprintf(stderr, "mkhelp: cannot make %s\n", pages.c_str());
    return 1;
  }

  // Topics by context; some contexts serve more than one topic.
  std::map<int, std::vector<int>> byContext;
  for (int t = 0; t < kHelpTopicCount; ++t) byContext[HelpContextIds[t]].push_back(t);

  TStringList map;
  std::string contents = "<h1>" + std::string(HelpTopicNames[0]) + "</h1>\n<ul>\n";
  for (int t = 1; t < kHelpTopicCount; ++t)
    contents += "<li><a href=\"" + PageName(HelpContextIds[t]) + "\">" + HelpTopicNames[t] + "</a></li>\n";
  contents += "</ul>\n";

  for (const auto& [context, topics] : byContext) {
    const std::string name = PageName(context);
    map.push_back(std::to_string(context) + " " + name);
    if (fs::exists(authored / name)) {
      fs::copy_file(authored / name, pages / name, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        std::fprintf(stderr, "mkhelp: cannot copy %s\n", name.c_str());
        return 1;
      }
      continue;
    }
    std::string text;
    if (context == 0) {
      text = Page(HelpTopicNames[0], contents);
    } else {
      std::string title, body;
      for (int t : topics) {
        title += (title.empty() ? "" : " / ") + std::string(HelpTopicNames[t]);
        body += "<h1>" + std::string(HelpTopicNames[t]) + "</h1>\n<p>Help context " + std::to_string(context) +
                ". This page has not been written yet.</p>\n";
      }
      body += "<p><a href=\"" + PageName(0) + "\">" + HelpTopicNames[0] + "</a></p>\n";
      text = Page(title, body);
    }
    if (!Write(pages / name, text)) {
      std::fprintf(stderr, "mkhelp: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  if (!SaveToFile(map, (out / (base + ".CHM")).string(), false) ||
      !SaveToFile(VrnHpjLines(), (out / "Vrn.H").string(), false)) {
    std::fprintf(stderr, "mkhelp: cannot write the map or Vrn.H\n");
    return 1;
  }
  return 0;
}
