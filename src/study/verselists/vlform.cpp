#include "study/verselists/vlform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/links/htcommon.h"
#include "engine/text/passagelist.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "study/verselists/versesource.h"

namespace VLForm {

namespace {

constexpr int kMsgInvalidReference = 94, kMsgNothingImported = 327;
constexpr TInt kLastStandardVerse = 31102;

using Study::ListCount;

// Runs of three or more consecutive verses of one book keep their ends with a 0 between.
TVerseListArray Runs(const TVerseListArray& list) {
  const TInt n = ListCount(list);
  TVerseListArray out{0};
  if (n <= 2) {
    out.insert(out.end(), list.begin() + 1, list.begin() + 1 + n);
    out[0] = n;
    return out;
  }
  Study::TVerseSource& src = Study::verseSource();
  for (TInt i = 1; i <= n;) {
    TInt j = i;
    const TInt v = list[static_cast<std::size_t>(i)];
    if (v >= 1 && v <= kLastStandardVerse) {
      const TInt book = src.RefBook(gMainVersion, v);
      while (j < n && list[static_cast<std::size_t>(j + 1)] == list[static_cast<std::size_t>(j)] + 1 &&
             src.RefBook(gMainVersion, list[static_cast<std::size_t>(j + 1)]) == book)
        ++j;
    }
    if (j - i >= 2) {
      out.insert(out.end(), {v, 0, list[static_cast<std::size_t>(j)]});
    } else {
      for (TInt k = i; k <= j; ++k) out.push_back(list[static_cast<std::size_t>(k)]);
    }
    i = j + 1;
  }
  out[0] = static_cast<TInt>(out.size()) - 1;
  return out;
}

bool EndsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

// The whole file, bounded; false with errno set (EFBIG when too large).
bool ReadBounded(const std::string& path, std::string& bytes, std::size_t& lineAtError) {
  lineAtError = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize got = in.gcount();
    if (got > 0) s.write(buffer, got);
    if (static_cast<std::int64_t>(s.tellp()) > kMaxFileBytes) {
      errno = EFBIG;
      return false;
    }
  }
  bytes = s.str();
  if (in.bad()) {
    for (char c : bytes) lineAtError += c == '\n';
    ++lineAtError;
    errno = EIO;
    return false;
  }
  return true;
}

TStringList SplitLines(const std::string& bytes) {
  TStringList lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void Show(int id, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

}  // namespace

TStringList BuildVerseList(const std::string& title, const TVerseListArray& list, std::int64_t lineSize) {
  TStringList lines;
  if (!title.empty()) lines.push_back(title);
  const TVerseListArray work = Runs(list);
  Study::TVerseSource& src = Study::verseSource();
  std::string line, book, chapter;
  bool started = false;
  for (TInt i = 1; i <= ListCount(work); ++i) {
    const TInt v = work[static_cast<std::size_t>(i)];
    if (v == 0) {
      line += '-';
      continue;
    }
    const std::string ref = src.VrsToRef(gMainVersion, v, 1);
    const std::size_t blank = ref.find(' '), colon = ref.find(':');
    if (ref.empty() || blank == std::string::npos || colon == std::string::npos || colon < blank) continue;
    const std::string b = ref.substr(0, blank), c = VBTrim(ref.substr(blank + 1, colon - blank - 1)),
                      vs = ref.substr(colon + 1);
    // A run's last verse stays behind its "-", whatever the line's length.
    const bool afterDash = EndsWith(line, '-');
    std::string piece;
    if (!started || (!afterDash && static_cast<std::int64_t>(line.size()) > lineSize) || b != book) {
      lines.push_back(line);
      line = "#";
      piece = " " + b + " ";
      book = b;
      chapter.clear();
      started = true;
    } else if (c != chapter) {
      piece = "  ";
    } else if (!afterDash) {
      piece = ",";
    }
    if (c != chapter) {
      piece += c + ":";
      chapter = c;
    }
    piece += vs;
    if (afterDash) piece = VBTrim(piece);
    line += piece;
  }
  if (VBTrim(line) != "#") lines.push_back(line);
  return lines;
}

std::string VerseListPath(const std::string& name) {
  const std::string t = VBTrim(name);
  if (t.empty() || t.find('/') != std::string::npos) return t;
  return gUserDataPath + t;
}

bool VLPut(const std::string& fileName, bool append, const std::string& title, const TVerseListArray& list) {
  const std::string path = VerseListPath(fileName);
  const std::int64_t lineSize = gOpt.PrinterLineSize > 0 ? gOpt.PrinterLineSize : 65;
  std::string content;
  // The box says why, as the log does: the reason is what the user can act on.
  const auto fail = [&](int error) {
    const std::string why = std::strerror(error != 0 ? error : EIO);
    StartupLog("VLForm:VLPut - " + path + ": " + why);
    SignalContinue("VLForm:VLPut2 - Unable to write line for file: " + path + ": " + why);
    return false;
  };
  const std::string existing = plat::ResolvePath(path);
  if (append && File_Exists(path)) {
    std::size_t line = 0;
    if (!ReadBounded(existing, content, line)) return fail(errno);
    if (!content.empty() && !EndsWith(content, '\n') && !EndsWith(content, '\r')) content += "\r\n";
  }
  for (const std::string& l : BuildVerseList(title, list, lineSize)) content += l + "\r\n";
  plat::AtomicWriter out;
  if (!out.Open(path)) return fail(errno);
  if (!out.Write(content)) return fail(errno);
  if (!out.Commit()) return fail(errno);
  return true;
}

bool VLGet(const std::string& fileName, bool append) {
  const std::string path = VerseListPath(fileName);
  const std::string existing = plat::ResolvePath(path);
  std::string bytes;
  std::size_t errorLine = 0;
  if (!ReadBounded(existing, bytes, errorLine)) {
    const std::string where = errorLine > 0 ? path + ", line " + std::to_string(errorLine) : path;
    StartupLog("VLForm:VLGet - " + where + ": " + std::strerror(errno != 0 ? errno : EIO));
    Show(kMsgNothingImported, where);
    return false;
  }
  TVerseListArray list{0};
  if (append) {
    const TInt n = ListCount(gUserVerseList);
    list.insert(list.end(), gUserVerseList.begin() + 1, gUserVerseList.begin() + 1 + n);
    list[0] = n;
  }
  Study::TVerseSource& src = Study::verseSource();
  // The end-of-file mark of older editors closes the text; a control byte anywhere else means
  // the file is not a verse list (damaged, or another kind of file): nothing is taken from it,
  // and its bytes are never shown.
  while (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  const TStringList lines = SplitLines(bytes);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const auto control = [](char ch) {
      const unsigned char u = static_cast<unsigned char>(ch);
      return (u < 0x20 && ch != '\t') || u == 0x7F;
    };
    if (std::none_of(lines[n].begin(), lines[n].end(), control)) continue;
    const std::string where = path + ", line " + std::to_string(n + 1);
    StartupLog("VLForm:VLGet - not a verse list, control bytes at " + where);
    Show(kMsgNothingImported, where + " (not a verse list)");
    return false;
  }
  int bad = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string t = VBTrim(lines[n]);
    if (t.empty() || t[0] != '#') continue;
    const TInt context = list[0] > 0 ? list[static_cast<std::size_t>(list[0])] : -1;
    Tht link;
    if (!src.HTPARSE(t, link, 4, context, 0)) {
      const std::string where = path + ", line " + std::to_string(n + 1) + ": " + t;
      StartupLog("VLForm:VLGet - Invalid Reference: " + where);
      if (++bad <= kMaxLineMessages) Show(kMsgInvalidReference, where);
      continue;
    }
    if (link.LinkKind == 2) HTCOPY(list, link);
    if (static_cast<std::int64_t>(list.size()) - 1 > kMaxVerses) {
      const std::string where = path + ", line " + std::to_string(n + 1);
      StartupLog("VLForm:VLGet - more than " + std::to_string(kMaxVerses) + " verses: " + where);
      Show(kMsgNothingImported, where);
      return false;
    }
  }
  if (bad > kMaxLineMessages)
    Show(kMsgInvalidReference, path + ": " + std::to_string(bad - kMaxLineMessages) +
                                   " more lines are not verse references (listed in Startup.Log)");
  gVerseList = list;
  gUserVerseList = list;
  return true;
}

}  // namespace VLForm
