#include "engine/text/modulecheck.h"

#include <exception>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/text/versetext.h"
#include "engine/versions/fontcontrol.h"
#include "engine/versions/migrate.h"
#include "foundation/basetypes.h"
#include "foundation/common.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"

namespace {

// The character tables of the module being checked: no catalogue entry has this pointer.
constexpr TNoteType kCheckedType = 5;
constexpr TNotePtr kCheckedModule = -2;

// The character tables the check's reading made for the module.
void ForgetCheckedTables() {
  for (TFontControl** link = &gFontControlList; *link != nullptr; link = &(*link)->Next) {
    TFontControl* rec = *link;
    if (rec->NoteType != kCheckedType || rec->NotePtr != kCheckedModule) continue;
    *link = rec->Next;
    delete rec;
    return;
  }
}

// What the engine would show while it reads the module becomes the check's reason.
class TCapturedMessages final : public plat::MessageDialog {
 public:
  int Show(const std::string& text, const std::string&, const std::string&, int) override {
    if (first.empty()) first = text;
    return plat::kAnswerNo;
  }
  std::string first;
};

// The engine's state the check passes through, put back however it ends.
class TEngineStateGuard {
 public:
  TEngineStateGuard()
      : mds_(gCurrentMds), ref_(gRef), verse_(gTextArea.VerseData), migrate_(gMigrateQueue),
        dialog_(plat::hooks().messageDialog) {
    plat::hooks().messageDialog = &captured;
  }
  ~TEngineStateGuard() {
    if (gCurrentMds != nullptr && gCurrentMds != mds_) MDSDestroy(-1);
    ForgetCheckedTables();
    gCurrentMds = mds_;
    gRef = ref_;
    gTextArea.VerseData = verse_;
    gMigrateQueue = migrate_;
    plat::hooks().messageDialog = dialog_;
  }
  TEngineStateGuard(const TEngineStateGuard&) = delete;
  TEngineStateGuard& operator=(const TEngineStateGuard&) = delete;
  TCapturedMessages captured;

 private:
  TMds* mds_;
  TRef ref_;
  TVerseData verse_;
  TStringList migrate_;
  plat::MessageDialog* dialog_;
};

std::string OpenFailure(int code, const std::string& folder, const std::string& shown) {
  if (!shown.empty()) return shown;
  if (code == kDoInitUnopenable) return folder + ": a module file cannot be opened";
  if (code == kDoInitMissing) {
    for (int slot = 0; slot < kMdsSlots; ++slot)
      if (slot != kSlotXrefNdxs && !File_Exists(folder + gSlotFileNames[slot]))
        return folder + gSlotFileNames[slot] + ": missing";
  }
  return folder + gSlotFileNames[kSlotVersion] + ": the module header cannot be loaded";
}

// "Psalms 63:4 (verse 14,845)", or the verse's number alone where the header gives no place.
std::string VersePlace(const TDBControl& header, TInt v) {
  std::string number = std::to_string(v);
  for (int at = static_cast<int>(number.size()) - 3; at > 0; at -= 3) number.insert(static_cast<std::size_t>(at), ",");
  try {
    const TInt books = header.BookCount();
    for (TInt b = 0; b < books; ++b) {
      const TInt first = header.GetBookIndex(b), next = header.GetBookIndex(b + 1);
      if (v < first || v >= next) continue;
      TInt chapter = header.GetBookChapterIndex(b), verse = v - first;
      const TInt lastChapter = header.GetBookChapterIndex(b + 1);
      for (TInt c = 0; chapter + c < lastChapter; ++c) {
        const TInt n = header.GetVersesPerChapter(chapter + c);
        if (n <= 0) break;
        if (verse < n)
          return header.GetBooks(b) + " " + std::to_string(c + 1) + ":" + std::to_string(verse + 1) + " (verse " + number + ")";
        verse -= n;
      }
      break;
    }
  } catch (const std::exception&) {
  }
  return number;
}

// Whether the footnote marks (token 0) of the verse's own bytes pair up, none empty.
bool FootnotesClose(TMds& m, TInt verse) {
  TInt length = 0, offset = 0;
  ReadNdx(verse, kSlotTextNdx, length, offset);
  if (length <= 0) return true;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  DRead(kSlotText, length, bytes.data(), offset);
  const TTokenCoding coding = TokenCoding(m.DBControl->VersionStd);
  bool open = false, justOpened = false;
  for (std::size_t at = 0; at < bytes.size();) {
    TInt t = 0;
    if (!ReadToken(bytes.data(), bytes.size(), at, coding, t)) return false;
    if (t == 0) {
      if (justOpened) return false;  // an empty footnote
      open = !open;
      justOpened = open;
    } else {
      justOpened = false;
    }
  }
  return !open;
}

// The data file an engine text names ("... Damaged Module File <path>"), else the verse text's.
std::string DamagedFile(const std::string& what) {
  for (int slot = 0; slot < kMdsSlots; ++slot) {
    const std::string name = gSlotFileNames[slot];
    const std::size_t at = what.rfind(name);
    if (at != std::string::npos && at + name.size() == what.size()) return name;
  }
  return "Text.Dat";
}

}  // namespace

bool HoldsModuleHeader(const std::string& folder) {
  return File_Exists(MakePath(folder) + gSlotFileNames[kSlotVersion]);
}

std::string CheckModuleFolder(const std::string& directory) {
  const std::string folder = MakePath(directory);
  TEngineStateGuard guard;
  gCurrentMds = MDSCreate(-1);
  std::string reading = "the module header";  // what was being read when an exception came
  try {
    const int code = DoInit(kCheckedType, kCheckedModule, folder);
    if (code != kDoInitOk) return OpenFailure(code, folder, guard.captured.first);
    // What the open showed is logged below; from here on a shown text is damage.
    const std::string opened = guard.captured.first;
    guard.captured.first.clear();
    if (!opened.empty()) StartupLog("Module check of " + folder + ": " + opened);
    TMds& m = *gCurrentMds;
    const TDBControl& header = *m.DBControl;
    const TInt verses = header.VersionStd.NumberOfVerses;
    // Every verse with every segment, Strong's number and footnote it holds: a damaged byte
    // anywhere in Text.Dat or TextNdx.Dat shows as a verse that does not decode.
    m.SegmentMask = 7;
    m.DisplayOptions = 1 | 2;
    for (TInt v = 1; v <= verses; ++v) {
      reading = "verse " + VersePlace(header, v);
      Getext(v);
      const TInt tokens = gTextArea.VerseData.empty() ? 0 : gTextArea.VerseData[0];
      std::string text;
      if (BldVerseBinary(tokens, text, "", {}, true) != 0) {
        const std::string why = LastBuildFailure();
        if (!why.empty()) StartupLog("Module check of " + folder + ": " + why);
        return folder + "Text.Dat: " + reading + " cannot be read";
      }
      if (!guard.captured.first.empty()) {
        StartupLog("Module check of " + folder + ": " + guard.captured.first);
        return folder + "Text.Dat: " + reading + " cannot be read";
      }
      // Zeros decode as footnote marks (token 0, dropped by the decoding): a Bible verse whose
      // marks leave an empty footnote or one still open at its end holds a block of zeros.
      if (header.VersionStd.NoteText == 0 && !FootnotesClose(m, v)) {
        StartupLog("Module check of " + folder + ": the footnote marks of verse " + std::to_string(v) + " do not pair");
        return folder + "Text.Dat: " + reading + " cannot be read";
      }
    }
    // Every word of the word list, in the order the look-up searches it, and its verse list.
    std::vector<TInt> list(static_cast<std::size_t>(kMaxListVerses) + 1);
    std::string before;
    for (TInt w = 0; w < m.WordCount; ++w) {
      reading = "word " + std::to_string(w + 1) + " of the word list";
      ReadFil(w);
      if (w > 0 && before.compare(m.CurrentWord) > 0)
        return folder + "Tokens.Dat: the word list is out of order at word " + std::to_string(w + 1);
      before = m.CurrentWord;
      const TWordIndexEntry entry = gWordIndexEntry;
      if (entry.XrefLength <= 0) continue;
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry.XrefLength));
      reading = "the verse list of \"" + m.CurrentWord + "\"";
      ReadXref(entry.XrefOffset, entry.XrefLength, bytes.data());
      TInt count = 0;
      if (ListXref(bytes.data(), bytes.size(), verses, list.data(), static_cast<TInt>(list.size()), count) != 0)
        return folder + "Xref.Dat: " + reading + " is damaged";
    }
    // Every Strong's number's verse list.
    if (m.SlotOpen[kSlotXrefNdxs]) {
      for (TInt n = 1; n <= kLastStrongsNumber; ++n) {
        reading = "the verse list of Strong's number " + std::to_string(n);
        TInt offset = 0, length = 0;
        if (!StrongsNdx(n, offset, length) || length <= 0) continue;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        ReadXref(offset, length, bytes.data());
        TInt count = 0;
        if (ListXref(bytes.data(), bytes.size(), verses, list.data(), static_cast<TInt>(list.size()), count) != 0)
          return folder + "Xref.Dat: " + reading + " is damaged";
      }
    }
  } catch (const std::exception& e) {
    StartupLog("Module check of " + folder + ": " + e.what());
    return folder + DamagedFile(e.what()) + ": " + reading + " cannot be read";
  }
  if (!guard.captured.first.empty()) StartupLog("Module check of " + folder + ": " + guard.captured.first);
  return "";
}
