#include "compiler/bible/hottokens.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/versions/dbcontrol.h"
#include "engine/data/mds.h"
#include "foundation/text/vb.h"
#include "platform/files.h"

namespace {

struct Place {
  std::string text;  // blanks removed from the right
  char mark = ' ';   // "*" when always capitalised
};

// The 10-character field the hot codes are ordered by: the token blank-filled to 9, then
// the capital mark.
std::string SortField(const Place& p) {
  std::string field = p.text.substr(0, kHotTokenLength);
  field.resize(kHotTokenLength, ' ');
  field += p.mark;
  return field;
}

void PutI32(std::string& table, std::size_t at, std::int32_t value) { std::memcpy(table.data() + at, &value, 4); }

}  // namespace

std::int32_t HexToInt(const std::string& text) {
  static const std::string kDigits = "0123456789ABCDEFabcdef";
  std::int64_t value = 0;
  for (char c : text) {
    const std::size_t d = kDigits.find(c);
    if (d == std::string::npos) {
      SysLog("Invalid Hex Number - " + text, kSysError);
      continue;
    }
    value = value * 16 + static_cast<std::int64_t>(d < 16 ? d : d - 6);
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<std::int32_t>(value);
}

bool HotTokenCaseFlag(const std::string& text, char capitalMark) {
  return capitalMark == '*' || (!text.empty() && text[0] == ' ');
}

bool HotTokens(const std::string& path) {
  SysLog("HotTokens Starting", kSysInfo);
  if (gCurrentMds == nullptr || gSystemTools == nullptr) {
    SysLog("HotTokens - No module data set to compile into", kSysError);
    return false;
  }
  TDBControl& header = *gCurrentMds->DBControl;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SysLog("Unable to Open File " + path, kSysError);
    return false;
  }

  // 2. Places 5.. in file order (most frequent first), five frequency sums.
  const std::int64_t words = gSystemTools->WordRecordCount;
  std::array<std::int64_t, 5> sums{words / 200 - 1, 0, 0, 0, 0};
  std::vector<Place> places(kFirstPlace);  // places 0..4 unused
  char record[kHotRecordSize];
  while (static_cast<int>(places.size()) <= kLastPlaceRead && in.read(record, kHotRecordSize)) {
    const std::string count(record, 6);
    Place p;
    p.text = TrimBlanksRight(std::string(record + 6, kHotTokenLength));
    p.mark = record[15];
    const int place = static_cast<int>(places.size());
    const std::int64_t n = 1048576 - static_cast<std::int64_t>(HexToInt(count));
    const int sum = place <= 127 ? 0 : place <= 255 ? 1 : place <= 511 ? 2 : place <= 1023 ? 3 : 4;
    sums[sum] += n;
    places.push_back(std::move(p));
  }
  const int last = static_cast<int>(places.size()) - 1;  // 4 when the file is empty

  // 3. Hit ratios.
  static const char* const kRatioLines[] = {"Hot Tokens Hit Ratio at  127: ", "Hot Tokens Hit Ratio at  255: ",
                                            "Hot Tokens Hit Ratio at  511: ", "Hot Tokens Hit Ratio at 1023: ",
                                            "Hot Tokens Hit Ratio at 2047: "};
  std::int64_t running = 0;
  for (std::size_t i = 0; i < sums.size(); ++i) {
    running += sums[i];
    const std::int64_t ratio = words != 0 ? 100 * running / words : 0;
    SysLog(kRatioLines[i] + std::to_string(ratio) + "%", kSysInfo);
  }

  // 4. Hot codes 5..n in the order of their 10-character field; codes after n stay empty.
  for (TInt code = kFirstHotToken; code <= kLastHotToken; ++code) {
    header.SetHotTokens(code, "");
    header.SetHotTokensCase(code, false);
  }
  const int lastHot = std::min(last, kLastHotPlace);
  bool ok = true;
  if (lastHot >= kFirstPlace) {
    std::vector<Place> hot(places.begin() + kFirstPlace, places.begin() + lastHot + 1);
    std::stable_sort(hot.begin(), hot.end(), [](const Place& a, const Place& b) { return SortField(a) < SortField(b); });
    for (std::size_t i = 0; i < hot.size(); ++i) {
      const TInt code = kFirstPlace + static_cast<TInt>(i);
      header.SetHotTokens(code, hot[i].text);
      header.SetHotTokensCase(code, HotTokenCaseFlag(hot[i].text, hot[i].mark));
    }
    // The reader halves over these codes with its own comparison: they must rise under it.
    for (TInt code = kFirstPlace + 1; code <= lastHot; ++code)
      if (HotTokenCompare(header.GetHotTokens(code - 1), header.GetHotTokens(code)) >= 0) {
        SysLog("Sequence Error in hot tokens at " + std::to_string(code), kSysError);
        ok = false;
      }
  }

  // 5. The cache table: places 128..count in place order, token numbers still 0.
  std::string table = EmptyCacheTable();
  const int count = std::min(last < kFirstPlace ? 0 : last, kLastCachePlace);
  PutI32(table, 0, count);
  for (int place = kCacheFirstEntry; place <= count; ++place) {
    const std::size_t index = static_cast<std::size_t>(place - kCacheFirstEntry);
    const Place& p = places[static_cast<std::size_t>(place)];
    const std::string text = p.text.substr(0, kHotTokenLength);
    PutI32(table, kCacheKeysOffset + 4 * index, 0);
    table[kCacheFlagsOffset + index] = HotTokenCaseFlag(p.text, p.mark) ? 1 : 0;
    table[kCacheWordsOffset + 10 * index] = static_cast<char>(text.size());
    std::memcpy(table.data() + kCacheWordsOffset + 10 * index + 1, text.data(), text.size());
  }
  std::memcpy(gCurrentMds->CacheTable.data(), table.data(), kCacheTableSize);

  // 6. TextOpt.Dat replaces its target by rename.
  const std::string target = gSystemTools->DestinationDir + "TextOpt.Dat";
  plat::AtomicWriter out;
  bool written = out.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace) && out.Write(table) && out.Commit();
  if (!written) SysLog("Unable to Open File " + target, kSysError);
  in.close();
  ::unlink(path.c_str());
  SysLog("HotTokens Ended", kSysInfo);
  return written && ok;
}
