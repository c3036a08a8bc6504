#include "compiler/bible/merge.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "compiler/bible/buildmodule.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "foundation/files/iolib.h"
#include "foundation/text/vb.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kOutBuffer = 1 << 16;
constexpr int kRecordsPerRead = 4096;
constexpr TInt kStatusEvery = 10000;
constexpr TInt kMediumFirst = 23512, kMediumSpan = 32768, kMediumBase = 56536;
constexpr TInt kSmallLimit = 32510;
constexpr std::int64_t kSmallTokens = 32767, kMediumTokens = 65535, kLargeTokens = (1 << 23) - 1;

// The buffered reader of one sort work file.
struct TSortInput {
  std::string buffer;
  std::size_t pos = 0;
  bool done = false;
};

struct TMergeState {
  std::array<TMergeRecord, 12> slots;  // 1 to 11 are used
  std::array<TSortInput, 12> inputs;
  // The file whose head equals the record GetNextRecord gave last: it holds the least key still
  // (every file before it held a greater one), so the next record comes from it without a
  // search. 0 when unknown; any other load of a slot clears it.
  int sameKeyFile = 0;
};

TMergeState gMerge;

int RecordSize(int fileNumber) { return fileNumber <= 10 ? fileNumber + 7 : 38; }

// Refills the file's buffer with whole records; false at the end of the file.
bool FillInput(int fileNumber) {
  TSortInput& in = gMerge.inputs[fileNumber];
  TFileRec* block = gSystemTools ? gSystemTools->SortFiles[fileNumber] : nullptr;
  if (in.done || block == nullptr) return false;
  const int size = RecordSize(fileNumber);
  std::string rest = in.buffer.substr(in.pos);
  in.buffer.assign(static_cast<std::size_t>(size) * kRecordsPerRead, '\0');
  int count = static_cast<int>(in.buffer.size());
  if (!GetRec(in.buffer.data(), count, block) || count <= 0) {
    in.done = true;
    in.buffer = rest;
    in.pos = 0;
    return false;
  }
  in.buffer.resize(static_cast<std::size_t>(count));
  in.buffer.insert(0, rest);
  in.pos = 0;
  return true;
}

std::string KeyText(const TMergeRecord& r) { return std::to_string(r.Kind) + r.Token; }

// Key order: kind, then the token as unsigned bytes, a prefix first.
int CompareKeys(const TMergeRecord& a, const TMergeRecord& b) {
  if (a.Kind != b.Kind) return a.Kind < b.Kind ? -1 : 1;
  return a.Token.compare(b.Token);
}

std::string U24(std::int64_t v) {
  const char b[3] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF)};
  return std::string(b, 3);
}

// Checks that an offset fits its 24-bit field; logs the file that outgrew it once.
bool FitsOffset(TMergeOutput& out, std::int64_t offset, const char* file) {
  if (offset <= kMergeLargestOffset) return true;
  if (!out.OffsetOverflow) SysLog(std::string("Merge - Offset > 16 megs in ") + file, kSysError);
  out.OffsetOverflow = true;
  return false;
}

// One 7-byte XrefNdx.Dat record.
bool WriteIndexRecord(TMergeOutput& out, std::int64_t listOffset, std::int8_t length, std::int64_t tokenOffset) {
  if (!FitsOffset(out, listOffset, "Xref.Dat") || !FitsOffset(out, tokenOffset, "Tokens.Dat")) return false;
  std::string r = U24(listOffset);
  r += static_cast<char>(length);
  r += U24(tokenOffset);
  return out.XrefNdx.Write(r);
}

// XrefNdxs.Dat entries up to `number`, each the current end of Xref.Dat.
bool WriteStrongsEntries(TMergeOutput& out, TInt number) {
  const std::int64_t at = out.Xref.Offset();
  if (out.LastStrongsEntry >= number) return true;
  if (!FitsOffset(out, at, "XrefNdxs.Dat")) return false;
  std::string entries;
  for (TInt n = out.LastStrongsEntry + 1; n <= number; ++n) entries += U24(at);
  out.LastStrongsEntry = number;
  return out.XrefNdxs.Write(entries);
}

// The four digits of a Strong's record; 0 when they are not a number of 1..8853.
TInt StrongsNumber(const std::string& text) {
  if (text.empty() || text.size() > 4) return 0;
  TInt n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= kMergeLastStrongs ? n : 0;
}

// A list that holds more verses than a third of the module (at least 1000), more than the
// reader takes, or more bytes than its length can say, is left out of the index.
bool TooLongToIndex(const TMergeToken& token, TInt totalVerses, TInt listBytes) {
  const std::int64_t verses = token.Verses[0];
  return (verses > 1000 && verses * 3 > totalVerses) || verses > kMergeMaxListVerses || listBytes > kMergeMaxListBytes;
}

}  // namespace

// ---- TMergeFile ------------------------------------------------------------------------------

TMergeFile::TMergeFile() = default;
TMergeFile::~TMergeFile() { Abort(); }

bool TMergeFile::OpenTarget(const std::string& path) {
  Abort();
  path_ = path;
  target_ = std::make_unique<plat::AtomicWriter>();
  if (!target_->Open(path, plat::AtomicWriter::ReadOnlyTarget::Replace)) {
    target_.reset();
    return false;
  }
  open_ = true;
  failed_ = false;
  offset_ = 0;
  buffer_.clear();
  return true;
}

bool TMergeFile::OpenWork(const std::string& path) {
  Abort();
  path_ = path;
  // A leftover of an earlier pass is removed, never followed or written through.
  ::unlink(path.c_str());
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  open_ = true;
  failed_ = false;
  offset_ = 0;
  buffer_.clear();
  return true;
}

bool TMergeFile::Flush() {
  if (buffer_.empty() || failed_) {
    buffer_.clear();
    return !failed_;
  }
  bool ok;
  if (target_) {
    ok = target_->Write(buffer_.data(), buffer_.size());
  } else {
    ok = true;
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  buffer_.clear();
  if (!ok) failed_ = true;
  return ok;
}

bool TMergeFile::Write(const void* data, std::size_t size) {
  if (!open_ || failed_) return false;
  buffer_.append(static_cast<const char*>(data), size);
  offset_ += static_cast<std::int64_t>(size);
  return buffer_.size() < kOutBuffer || Flush();
}

bool TMergeFile::Complete() { return open_ && Flush(); }

bool TMergeFile::WriteU24(std::int64_t value) { return Write(U24(value)); }

bool TMergeFile::Commit() {
  if (!open_) return false;
  bool ok = Flush();
  if (target_) {
    ok = ok && target_->Commit();
    if (!ok) target_->Abort();
    target_.reset();
  } else {
    ok = (plat::DeferredSync::Active() || ::fsync(fd_) == 0) && ok;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok) ::unlink(path_.c_str());
  }
  open_ = false;
  return ok;
}

void TMergeFile::Abort() {
  if (target_) {
    target_->Abort();
    target_.reset();
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
  }
  open_ = false;
  buffer_.clear();
}

// ---- Reading the sort files ------------------------------------------------------------------

void LoadNextRecord(int fileNumber, int slot) {
  gMerge.sameKeyFile = 0;
  TMergeRecord& r = gMerge.slots[slot];
  TSortInput& in = gMerge.inputs[fileNumber];
  const std::size_t size = static_cast<std::size_t>(RecordSize(fileNumber));
  if (in.buffer.size() - in.pos < size && !FillInput(fileNumber)) {
    r = TMergeRecord{};
    return;
  }
  if (in.buffer.size() - in.pos < size) {  // a cut-off record ends the file
    r = TMergeRecord{};
    in.done = true;
    return;
  }
  const char* p = in.buffer.data() + in.pos;
  in.pos += size;
  const std::size_t tokenLength = size - 7;
  r.Kind = static_cast<std::uint8_t>(p[0]);
  r.Token.assign(p + 1, tokenLength);
  if (fileNumber == 11) r.Token = TrimBlanksRight(r.Token);
  TInt verse = 0;
  for (int i = 0; i < 5; ++i) {
    const char c = p[1 + tokenLength + static_cast<std::size_t>(i)];
    verse = verse * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  r.Verse = verse;
  r.Flag = static_cast<std::uint8_t>(p[size - 1]);
}

TMergeRecord GetNextRecord() {
  int best = gMerge.sameKeyFile;
  if (best == 0) {
    best = 1;
    for (int n = 2; n <= 11; ++n)
      if (CompareKeys(gMerge.slots[n], gMerge.slots[best]) < 0) best = n;
  }
  TMergeRecord r = gMerge.slots[best];
  if (r.Kind < kMergeEndKind) {
    LoadNextRecord(best, best);
    if (CompareKeys(gMerge.slots[best], r) == 0) gMerge.sameKeyFile = best;
  }
  return r;
}

// ---- Writing ---------------------------------------------------------------------------------

TInt CompressList(const TVerseListArray& verses, TInt totalVerses, std::string& bytes) {
  const std::size_t start = bytes.size();
  const bool wide = totalVerses >= 32768;
  TInt previous = -1;
  const TInt count = verses.empty() ? 0 : verses[0];
  for (TInt i = 1; i <= count && static_cast<std::size_t>(i) < verses.size(); ++i) {
    const TInt v = verses[static_cast<std::size_t>(i)];
    if (v > totalVerses) {
      SysStatus("Merge - CompressList, Word >= Version.TotalVerses. Verse=" + std::to_string(v) +
                " Version.TotalVerses=" + std::to_string(totalVerses));
      continue;
    }
    if (previous >= 0 && v - previous >= 1 && v - previous <= 127) {
      bytes += static_cast<char>(v - previous);
    } else {
      bytes += static_cast<char>(0x80 | (v & 0x7F));
      bytes += static_cast<char>((v >> 7) & 0xFF);
      if (wide) bytes += static_cast<char>((v >> 15) & 0xFF);
    }
    previous = v;
  }
  return static_cast<TInt>(bytes.size() - start);
}

bool WriteHotToken(const std::string& token, TInt occurrences, bool allCapitals, TMergeFile& file) {
  if (token.empty() || token.size() > 9) return true;
  // Past 1048575 occurrences the count no longer fits; the commonest tokens stay first.
  const std::int64_t value = std::max<std::int64_t>(0, 0x100000 - static_cast<std::int64_t>(occurrences));
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06llX", static_cast<unsigned long long>(value));
  std::string record(hex, 6);
  record += token;
  record.resize(15, ' ');
  record += allCapitals ? '*' : ' ';
  return file.Write(record);
}

bool WriteXrefIndex(const TMergeToken& token, TMergeOutput& out) {
  std::string list;
  if (token.Kind != kMergePunctuation && !token.Text.empty()) {
    const TInt bytes = CompressList(token.Verses, out.TotalVerses, list);
    if (TooLongToIndex(token, out.TotalVerses, bytes)) {
      list.clear();
      SysLog("Merge - Token not indexed -\"" + token.Text + "\" Count = " + std::to_string(token.Occurrences), kSysInfo);
    }
  }
  if (token.Kind == kMergeStrongs) {
    const TInt number = StrongsNumber(token.Text);
    if (number == 0) {
      SysLog("Invalid Strongs Number <" + token.Text + "> ", kSysError);
      return false;
    }
    return WriteStrongsEntries(out, number) && out.Xref.Write(list);
  }
  const std::int64_t listOffset = out.Xref.Offset(), tokenOffset = out.Tokens.Offset();
  if (!out.Tokens.Write(token.Text) || !out.Xref.Write(list)) return false;
  auto length = static_cast<std::int8_t>(token.Text.size());
  if (token.Kind == kMergeWord && !token.AllCapitals) length = static_cast<std::int8_t>(-length);
  if (!WriteIndexRecord(out, listOffset, length, tokenOffset)) return false;
  return WriteHotToken(token.Text, token.Occurrences, token.Kind == kMergeWord && token.AllCapitals, out.HotTokens);
}

bool WriteSeparator(TMergeOutput& out) { return WriteIndexRecord(out, out.Xref.Offset(), 0, out.Tokens.Offset()); }

// ---- Size class ------------------------------------------------------------------------------

bool SetSizeClass(TDBControl& header, TInt tokens, TInt strongs) {
  TVersionStd& v = header.VersionStd;
  const TInt words = tokens - strongs;
  if (v.StrongsNumbers != 0) {
    if (words >= kMediumFirst && words < kMediumFirst + kMediumSpan) {
      v.StrongsBase = kMediumBase;
      v.LargeDataBase = 0;
      v.HugeDataBase = 1;
      SysLog("Merge - Preparing Medium/Strongs Database", kSysInfo);
    } else if (words >= kMediumFirst + kMediumSpan) {
      v.StrongsBase = (tokens + 1023) & ~0xFF;
      v.LargeDataBase = 1;
      v.HugeDataBase = 0;
      SysLog("Merge - Preparing Large/Strongs Database", kSysInfo);
    }
  } else if (tokens > kSmallLimit) {
    v.LargeDataBase = 1;
    v.HugeDataBase = 0;
    SysLog("Merge - Preparing Large Database", kSysInfo);
  }
  // The two token codings exclude each other; three-byte tokens win.
  if (v.LargeDataBase != 0) v.HugeDataBase = 0;
  if (v.StrongsNumbers == 0) return true;
  // The text maker numbers words from 257 and Strong's numbers from the base: the base must
  // lie above every word and the last Strong's number must fit the coding.
  const std::int64_t highestWord = static_cast<std::int64_t>(words) + 256;
  const std::int64_t limit = v.LargeDataBase != 0 ? kLargeTokens : v.HugeDataBase != 0 ? kMediumTokens : kSmallTokens;
  const std::int64_t base = v.StrongsBase;
  if (highestWord < base && base + kMergeLastStrongs <= limit) return true;
  SysLog("Merge - Strongs Base overlaps token numbers", kSysError);
  return false;
}

// ---- Merge -----------------------------------------------------------------------------------

namespace {

// Completes every file, then puts them in place; a failed write drops them all, so the old
// files stay as they were.
bool CloseOutput(TMergeOutput& out, bool ok, bool strongsIndex) {
  TMergeFile* const all[] = {&out.Tokens, &out.Xref, &out.XrefNdx, &out.XrefNdxs, &out.HotTokens};
  if (!strongsIndex) out.XrefNdxs.Abort();
  if (out.HotTokens.Offset() == 0) out.HotTokens.Abort();  // an empty Hotokens.Txt is not kept
  if (ok) {
    for (TMergeFile* f : all)
      if (f->IsOpen() && !f->Complete()) ok = false;
    if (!ok) SysLog("Out of Disk Space", kSysError);
  }
  for (TMergeFile* f : all) {
    if (!f->IsOpen()) continue;
    if (ok && !f->Commit()) {
      SysLog("Out of Disk Space", kSysError);
      ok = false;
    }
    f->Abort();
  }
  return ok;
}

}  // namespace

bool Merge(TDBControl& header) {
  SysLog("Merge Starting", kSysInfo);
  if (gSystemTools == nullptr) return false;
  ResetMerge();
  TSystemTools& st = *gSystemTools;
  const TVersionStd& v = header.VersionStd;
  TMergeOutput out;
  out.TotalVerses = v.NumberOfVerses;

  const std::string dest = st.DestinationDir;
  const std::pair<TMergeFile*, std::string> targets[] = {{&out.Tokens, dest + "Tokens.Dat"},
                                                         {&out.Xref, dest + "Xref.Dat"},
                                                         {&out.XrefNdx, dest + "XrefNdx.Dat"},
                                                         {&out.XrefNdxs, dest + "XrefNdxs.Dat"}};
  const std::string hotPath = st.WorkingDir + "Hotokens.Txt";
  bool opened = !st.WorkingDir.empty() && out.HotTokens.OpenWork(hotPath);
  if (!opened) SysLog("Unable to Open " + hotPath, kSysError);
  for (const auto& [file, path] : targets)
    if (opened && !(opened = file->OpenTarget(path))) SysLog("Unable to Open " + path, kSysError);
  if (!opened) {
    CloseOutput(out, false, false);
    return false;
  }

  bool ok = OpenSortFiles(1);
  for (int n = 1; n <= 11; ++n) LoadNextRecord(n, n);

  TInt records = 0, tokens = 0, strongs = 0;
  bool separator = false;
  const bool strongsModule = v.StrongsNumbers != 0;
  bool strongsMet = false;
  TMergeToken token;
  TMergeRecord previous;  // the key of the token being gathered (kind 4: none yet)

  auto flush = [&]() -> bool {
    if (previous.Kind >= kMergeEndKind) return true;
    if (token.Kind == kMergeStrongs && !separator) {
      separator = true;
      if (!WriteSeparator(out)) return false;
    }
    if (token.Kind == kMergeStrongs) {
      ++strongs;
      strongsMet = true;
    }
    ++tokens;
    return WriteXrefIndex(token, out);
  };

  // A write that failed (rather than an offset or number refused, which logged already).
  auto writeFailed = [&] {
    for (const TMergeFile* f : {&out.Tokens, &out.Xref, &out.XrefNdx, &out.XrefNdxs, &out.HotTokens})
      if (f->Failed()) {
        SysLog("Out of Disk Space", kSysError);
        break;
      }
    ok = false;
  };

  while (ok) {
    TMergeRecord r = GetNextRecord();
    if (r.Kind >= kMergeEndKind) break;
    ++records;
    const int order = previous.Kind >= kMergeEndKind ? 1 : CompareKeys(r, previous);
    if (order < 0 && previous.Token.find('\x1C') == std::string::npos) {
      SysLog("Merge - Sort Sequence Error Previous Token: \"" + KeyText(previous) + "\" at Record No. " +
                 std::to_string(records) + " Sortkey: \"" + KeyText(r) + "\"",
             kSysError);
      ok = false;
      break;
    }
    if (order != 0) {
      if (!flush()) {
        writeFailed();
        break;
      }
      token = TMergeToken{};
      token.Kind = r.Kind;
      token.Text = r.Token;
      previous.Kind = r.Kind;
      previous.Token = r.Token;
    }
    ++token.Occurrences;
    if (r.Kind != kMergePunctuation) {
      const TInt count = token.Verses[0];
      // Beyond the reader's limit the list is not indexed anyway; stop holding verses.
      if ((count == 0 || token.Verses[static_cast<std::size_t>(count)] != r.Verse) && count <= kMergeMaxListVerses) {
        token.Verses.push_back(r.Verse);
        token.Verses[0] = count + 1;
      }
      if (r.Kind == kMergeWord && (r.Flag & 1) == 0) token.AllCapitals = false;
    }
    if (records % kStatusEvery == 0) {
      SysStatus("Processing Record No. " + std::to_string(records) + " \"" + r.Token + "\"");
      if (SysBreak()) ok = false;
    }
  }
  if (ok && !flush()) writeFailed();

  CloseSortFiles();
  if (ok && !separator && !WriteSeparator(out)) writeFailed();
  const bool strongsIndex = strongsModule || strongsMet;
  if (ok && strongsIndex) {
    // Every number up to 8850 (or the highest present) gets its entry, then one closing entry
    // holds the end of Xref.Dat so that the last number's list has its end too.
    if (!WriteStrongsEntries(out, std::max(kMergeStrongsEntries, out.LastStrongsEntry)) ||
        !FitsOffset(out, out.Xref.Offset(), "XrefNdxs.Dat") || !out.XrefNdxs.WriteU24(out.Xref.Offset()))
      writeFailed();
  }
  DeleteSortFiles();

  if (ok) {
    if (tokens > kMergeTooSmall) {
      SysLog("Merge Ended - In - " + std::to_string(records) + ", Out - " + std::to_string(tokens - strongs) +
                 ", Strongs - " + std::to_string(strongs),
             kSysInfo);
      ok = SetSizeClass(header, tokens, strongs);
    } else {
      SysLog("Merge - Module too small to compile correctly", kSysError);
      ok = false;
    }
  }
  ok = CloseOutput(out, ok, strongsIndex);
  ResetMerge();
  return ok;
}

void ResetMerge() {
  if (gSystemTools) CloseSortFiles();
  gMerge = TMergeState{};
}
