// Developer tool (not shipped): turns a verse-per-line TSV Bible into a compiler source tree.
// See Usage() for the command line and every change it makes to the text.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/versions/versification.h"
#include "platform/files.h"

namespace {

const char kUsage[] =
    "usage: tsv2vrn [--strongs] [--title TITLE] TSV SOURCE-FOLDER CONTROL-FOLDER MODULE\n"
    "\n"
    "Reads TSV (UTF-8, one verse a line: book 1-66, book name, chapter, verse, text) and writes\n"
    "(making the two folders when they are missing)\n"
    "  SOURCE-FOLDER/<book>      one file per book, named by the book's standard abbreviation\n"
    "                            (Ge, Ex, ... Re), one line \"chapter:verse text\" per verse;\n"
    "  SOURCE-FOLDER/Copyrite.Dat  the rights notice (public domain);\n"
    "  CONTROL-FOLDER/MODULE.def   ModuleTitle (TITLE, default MODULE), ModuleShortTitle MODULE,\n"
    "                            ModuleCode Bible, LanguageCode English, CodePage English,\n"
    "                            WindowsCharSet, ModuleOwner PD, and with --strongs StrongsBase 0.\n"
    "Books keep the TSV's order and must each come in one run; verses keep their order.\n"
    "\n"
    "The text is changed in exactly these ways, in this order:\n"
    "  1. A \"\xC2\xB6 \" (pilcrow and blank) that opens a verse is dropped; paragraphs are the\n"
    "     program's own paragraph map.\n"
    "  2. With --strongs: a Strong's number glued to letters after it is put after the whole\n"
    "     word: \"God 2316-ward 4314\" becomes \"God-ward 2316 4314\". Numbers followed by\n"
    "     punctuation alone (\"earth 776.\") stay as they are.\n"
    "  3. UTF-8 becomes Windows-1252 (\xE2\x80\x99 0x92, \xE2\x80\x94 0x97, \xC3\xA6 0xE6, ...); a character that Windows-1252\n"
    "     lacks stops the conversion, naming its line.\n"
    "  4. Lines end in CR LF.\n"
    "Nothing is written unless the whole file converts.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "tsv2vrn: %s\n", message.c_str());
  return 1;
}

bool IsDigits(const std::string& text) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? " " : "") + parts[i];
  return text;
}

// "2316-ward" after "God" becomes "God-ward 2316".
std::string MoveGluedNumbers(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& token : Split(text, ' ')) {
    std::size_t digits = 0;
    while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') ++digits;
    bool letters = false;
    for (std::size_t i = digits; i < token.size(); ++i)
      if ((token[i] | 0x20) >= 'a' && (token[i] | 0x20) <= 'z') letters = true;
    if (digits > 0 && letters && !out.empty() && !out.back().empty()) {
      out.back() += token.substr(digits);
      out.push_back(token.substr(0, digits));
    } else {
      out.push_back(token);
    }
  }
  return Join(out);
}

// Each file replaced whole without its own flush; Flush makes the tree durable once at the end.
bool WriteFile(const std::string& path, const std::string& bytes, std::vector<std::string>& written) {
  plat::DeferredSync deferred;
  plat::AtomicWriter out;
  if (!out.Open(path, plat::AtomicWriter::ReadOnlyTarget::Replace)) return false;
  const std::string target = out.target();  // the exact name the file gets
  if (!(out.Write(bytes) && out.Commit())) return false;
  written.push_back(target);
  return true;
}

// Flushes the file or folder at the path; false when it cannot be opened or flushed.
bool Flush(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : O_NOFOLLOW));
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  bool strongs = false;
  std::optional<std::string> title;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--strongs") {
      strongs = true;
    } else if (a == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      args.push_back(a);
    }
  }
  if (args.size() != 4) return Usage();
  const std::string& tsv = args[0];
  const std::string source = WithSlash(args[1]), control = WithSlash(args[2]), module = args[3];
  if (!ValidateModuleAbr(module)) return Fail("invalid module name: " + module);
  const std::string moduleTitle = title.value_or(module);
  for (char c : moduleTitle)
    if (c < 32 || c > 126 || c == '"') return Fail("the title must be printable ASCII without double quotes");

  std::ifstream in(tsv, std::ios::binary);
  if (!in) return Fail("cannot read " + tsv);
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string data = whole.str();
  if (!data.empty() && data.back() == '\n') data.pop_back();

  std::map<int, std::string> books;  // book index from 1 -> file bytes
  int lastBook = 0;
  std::size_t verses = 0;
  const std::vector<std::string> lines = Split(data, '\n');
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(n + 1);
    const std::vector<std::string> field = Split(line, '\t');
    if (field.size() != 5 || !IsDigits(field[0]) || !IsDigits(field[2]) || !IsDigits(field[3]))
      return Fail(where + ": not \"book<TAB>name<TAB>chapter<TAB>verse<TAB>text\"");
    const int book = std::stoi(field[0]), chapter = std::stoi(field[2]), verse = std::stoi(field[3]);
    if (book < 1 || book > kBibleBookCount || chapter < 1 || verse < 1)
      return Fail(where + ": book, chapter or verse out of range");
    if (book < lastBook)
      return Fail(where + ": book " + field[0] + " out of order");
    lastBook = book;
    std::string text = field[4];
    if (text.rfind("\xC2\xB6 ", 0) == 0) text.erase(0, 3);
    if (strongs) text = MoveGluedNumbers(text);
    for (unsigned char c : text)
      if (c < 0x20) return Fail(where + ": control character in the text");
    const std::optional<std::string> converted = plat::Utf8ToCodePage(text, 1252);
    if (!converted) return Fail(where + ": a character without a Windows-1252 code, or bad UTF-8");
    const std::string key = std::to_string(chapter) + ":" + std::to_string(verse);
    books[book] += key + (converted->empty() ? "" : " " + *converted) + "\r\n";
    ++verses;
  }
  if (verses == 0) return Fail(tsv + " holds no verses");

  // The folders it writes into are made, as a build's destination is.
  for (const std::string& folder : {source, control}) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot make the folder " + folder + ": " + ec.message());
  }
  std::vector<std::string> written;
  for (const auto& [book, bytes] : books) {
    const std::string path = source + std::string(gBibleBooks[book - 1].BookAbr);
    if (!WriteFile(path, bytes, written)) return Fail("cannot write " + path);
  }
  if (!WriteFile(source + "Copyrite.Dat", moduleTitle + "\r\nPublic Domain.\r\n", written))
    return Fail("cannot write " + source + "Copyrite.Dat");
  std::string def = "ModuleTitle \"" + moduleTitle + "\"\r\nModuleShortTitle " + module +
                    "\r\nModuleCode Bible\r\nLanguageCode English\r\nCodePage English\r\nWindowsCharSet\r\n"
                    "ModuleOwner PD\r\n";
  if (strongs) def += "StrongsBase 0\r\n";
  if (!WriteFile(control + module + ".def", def, written))
    return Fail("cannot write " + control + module + ".def");
  for (const std::string& path : written)
    if (!Flush(path, false)) return Fail("cannot save " + path);
  for (const std::string& folder : {source, control})
    if (!Flush(folder, true)) return Fail("cannot save the folder " + folder);
  std::printf("tsv2vrn: %zu verses in %zu books\n", verses, books.size());
  return 0;
}
