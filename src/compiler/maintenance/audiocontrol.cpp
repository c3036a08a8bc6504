#include "compiler/maintenance/audiocontrol.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/maintenance/moduletools.h"
#include "engine/catalogue/biblectl.h"
#include "engine/codecs/audiocontrol.h"
#include "engine/text/callayer.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr std::uint8_t kBible = 5;
constexpr int kLongestVerse = 32768;

}  // namespace

int ConvertTimeToMilliSeconds(const std::string& text) {
  std::int64_t part[2] = {0, 0};  // minutes, seconds
  std::string fraction;
  int at = 0;  // 0 minutes, 1 seconds, 2 fraction
  for (char c : text) {
    if (c == ':') {
      at = 1;
    } else if (c == '.') {
      at = 2;
    } else if (c >= '0' && c <= '9') {
      if (at == 2) {
        fraction += c;
      } else {
        part[at] = part[at] * 10 + (c - '0');
        if (part[at] > 0x7FFFFFFF) return -1;
      }
    } else {
      return -1;
    }
  }
  while (fraction.size() < 3) fraction += '0';
  const std::int64_t ms = part[0] * 60000 + part[1] * 1000 + std::atoi(fraction.substr(0, 3).c_str());
  return ms > 0x7FFFFFFF ? -1 : static_cast<int>(ms);
}

bool CreateAudioControlFile() {
  const std::string source = gSystemTools ? ToolField(gSystemTools->SourcePath) : std::string();
  const std::string target = gSystemTools ? ToolField(gSystemTools->DestinationPath) : std::string();
  TStringList lines;
  if (!LoadFromFile(lines, source, false)) {
    SysLog("Unabled to open file: " + source, kSysError);
    return false;
  }
  // The new file is written beside the old one and replaces it only after a clean run.
  plat::AtomicWriter out;
  if (!out.Open(plat::ResolvePath(target))) {
    SysLog("Unabled to open file fpout" + target, kSysError);
    return false;
  }
  const TNotePtr version = gBibleCtl ? gBibleCtl->GetModuleDefault(kBible) : -1;
  // The references select the Bible's data set; the run's own set is current again after.
  TToolDataSet keep;
  std::vector<std::int16_t> values(kAudioControlValues, 0);
  bool failed = false;
  auto fail = [&](const std::string& text) {
    SysLog(text, kSysError);
    failed = true;
  };
  TInt highest = 0, base = 0, chapterBook = -1, chapter = -1;
  for (const std::string& line : lines) {
    if (VBTrim(line).empty()) continue;
    const std::string reference = Tools::Token(line, 1) + " " + Tools::Token(line, 2);
    const TInt verse = RefToVrs(kBible, version, reference);
    if (verse < 1 || verse > kAudioControlVerses) {
      fail("Invalid Verse Reference: " + reference);
      continue;
    }
    if (verse <= highest) {
      fail("Sequence Error in times at: " + reference);
      continue;
    }
    highest = verse;
    // Times count from the start of each chapter's recording: the base starts again at the
    // first verse of a chapter that is timed, verse 1 or not.
    const TInt book = RefBook(kBible, version, verse), inBook = RefChpr(kBible, version, verse);
    if (book != chapterBook || inBook != chapter) {
      chapterBook = book;
      chapter = inBook;
      base = 0;
    }
    const std::string time = Tools::Token(line, 3);
    const int ms = ConvertTimeToMilliSeconds(time);
    if (ms == -1) {
      fail("Invalid Timing Offset: " + time);
      continue;
    }
    const std::int64_t difference = static_cast<std::int64_t>(ms) - base;
    if (difference >= kLongestVerse || difference <= -kLongestVerse) {
      fail("Verse Time > 32 seconds at reference: " + reference);
      continue;
    }
    if (ms < base) {
      fail("Timing sequence error at reference: " + reference);
      continue;
    }
    values[static_cast<std::size_t>(AudioControlIndex(verse))] = static_cast<std::int16_t>(difference);
    base = ms;
  }
  const std::string bytes = EncodeAudioControl(values);
  std::vector<std::int16_t> check;
  DecodeAudioControl(bytes, check);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (i >= check.size() || check[i] != values[i]) {
      fail("Encrption Error at: " + std::to_string(i));
      break;
    }
  if (failed) {
    out.Abort();
    return false;
  }
  if (!out.Write(bytes) || !out.Commit()) {
    SysLog("Unabled to open file fpout" + target, kSysError);
    return false;
  }
  return true;
}
