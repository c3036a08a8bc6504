// mkhelp: builds the help of one language for the program folder.
//
//   mkhelp PAGES_FOLDER OUTPUT_FOLDER LNG
//
// Writes OUTPUT_FOLDER/Help<LNG>.CHM (the map: per line a context number, a blank and a page
// file name), the pages in OUTPUT_FOLDER/Help<LNG>/ and OUTPUT_FOLDER/Vrn.H. Every topic that
// the program opens needs its written page Context<NNN>.html in PAGES_FOLDER; the contents
// page (context 0) is made from the pages' headings. A missing page, a page outside the
// viewer's HTML, a title that is a topic's internal name or a link to no page stops the build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messages/help.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"

namespace fs = std::filesystem;

namespace {

std::string PageName(int context) {
  if (context == 0) return "Contents.html";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Context%03d.html", context);
  return buffer;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "mkhelp: %s\n", what.c_str());
  return 1;
}

bool IsTopicName(const std::string& text) {
  for (int t = 1; t < kHelpTopicCount; ++t)
    if (text == HelpTopicNames[t]) return true;
  return false;
}

struct Authored {
  std::string file;
  THelpPage page;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkhelp PAGES_FOLDER OUTPUT_FOLDER LNG\n");
    return 2;
  }
  const fs::path authored = argv[1];
  const fs::path out = argv[2];
  const std::string base = "Help" + std::string(argv[3]);

  // The contexts the program opens, and those whose topics nothing opens.
  std::map<int, std::vector<int>> opened;
  std::set<int> unopened;
  for (int t = 1; t < kHelpTopicCount; ++t) {
    if (HelpTopicHasEntryPoint(t)) opened[HelpContextIds[t]].push_back(t);
    else unopened.insert(HelpContextIds[t]);
  }
  std::set<std::string> expected{PageName(0)};
  for (const auto& entry : opened) expected.insert(PageName(entry.first));

  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(authored, ec)) {
    const std::string name = entry.path().filename().string();
    if (!expected.count(name) || name == PageName(0))
      return Fail((authored / name).string() + ": not the page of a topic the program opens");
  }
  if (ec) return Fail("cannot read " + authored.string());

  std::map<int, Authored> pages;
  for (const auto& [context, topics] : opened) {
    const std::string name = PageName(context);
    const fs::path path = authored / name;
    if (!fs::exists(path)) return Fail(path.string() + ": missing, the page of " + HelpTopicNames[topics[0]]);
    Authored a{name, ReadHelpPage(Read(path))};
    const std::string where = path.string() + ": ";
    if (!a.page.error.empty()) return Fail(where + a.page.error);
    if (a.page.headings.empty()) return Fail(where + "no <h1> heading");
    std::string joined;
    for (const auto& h : a.page.headings) {
      if (h.second.empty() || IsTopicName(h.second)) return Fail(where + "heading \"" + h.second + "\" is no heading");
      joined += (joined.empty() ? "" : " and ") + h.second;
    }
    if (a.page.title != joined) return Fail(where + "title \"" + a.page.title + "\" is not its heading \"" + joined + "\"");
    pages[context] = a;
  }
  // Links lead to a page of the help, and a fragment to a heading of it.
  for (const auto& [context, a] : pages) {
    for (const std::string& link : a.page.links) {
      const std::string file = link.substr(0, link.find('#'));
      const std::string fragment = link.find('#') == std::string::npos ? "" : link.substr(link.find('#') + 1);
      const Authored* target = file.empty() ? &a : nullptr;
      for (const auto& [c, other] : pages)
        if (other.file == file) target = &other;
      if (!target && !(file == PageName(0) && fragment.empty()))
        return Fail((authored / a.file).string() + ": link \"" + link + "\" names no page");
      if (target && !fragment.empty() &&
          std::none_of(target->page.headings.begin(), target->page.headings.end(),
                       [&](const auto& h) { return h.first == fragment; }))
        return Fail((authored / a.file).string() + ": link \"" + link + "\" names no heading");
    }
  }

  // The contents: every heading of every page, in the order of their words.
  struct Entry {
    std::string heading, href;
  };
  std::vector<Entry> entries;
  for (const auto& [context, a] : pages)
    for (std::size_t h = 0; h < a.page.headings.size(); ++h)
      entries.push_back({a.page.headings[h].second,
                         a.file + (h == 0 || a.page.headings[h].first.empty() ? "" : "#" + a.page.headings[h].first)});
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    return Tools::FoldLower(x.heading) < Tools::FoldLower(y.heading);
  });
  const std::string title = HelpTopicNames[0];
  std::string contents = "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>" + title +
                         "</title></head>\n<body>\n<h1>" + title + "</h1>\n";
  contents += "<p>Each page below tells what a window, dialog or menu command is for and how to use it. "
              "F1, or the Help button of a dialog, opens the page of the window you are in. New to the "
              "program? Start with <a href=\"" + PageName(HelpContextIds[127]) + "\">" +
              Escaped(pages.at(HelpContextIds[127]).page.title) + "</a>.</p>\n<ul>\n";
  for (const Entry& e : entries) contents += "<li><a href=\"" + e.href + "\">" + Escaped(e.heading) + "</a></li>\n";
  contents += "</ul>\n</body></html>\n";
  if (const THelpPage check = ReadHelpPage(contents); !check.error.empty())
    return Fail("the contents page: " + check.error);

  // The pages go into a fresh folder that then takes the old one's place, so no page of an
  // earlier build stays behind.
  const fs::path folder = out / base, fresh = out / ("." + base + ".new"), old = out / ("." + base + ".old");
  fs::remove_all(fresh, ec);
  fs::remove_all(old, ec);
  if (!fs::create_directories(fresh, ec) || ec) return Fail("cannot make " + fresh.string());
  TStringList map{"0 " + PageName(0)};
  if (!Write(fresh / PageName(0), contents)) return Fail("cannot write " + (fresh / PageName(0)).string());
  for (const auto& [context, a] : pages) {
    map.push_back(std::to_string(context) + " " + a.file);
    fs::copy_file(authored / a.file, fresh / a.file, fs::copy_options::overwrite_existing, ec);
    if (ec) return Fail("cannot copy " + a.file);
  }
  if (fs::exists(folder)) fs::rename(folder, old, ec);
  if (ec) return Fail("cannot move " + folder.string() + " aside");
  fs::rename(fresh, folder, ec);
  if (ec) return Fail("cannot put " + folder.string() + " in place");
  fs::remove_all(old, ec);
  if (!SaveToFile(map, (out / (base + ".CHM")).string(), false) ||
      !SaveToFile(VrnHpjLines(), (out / "Vrn.H").string(), false))
    return Fail("cannot write the map or Vrn.H");
  return 0;
}
