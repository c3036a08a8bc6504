#include "study/media/audio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/codecs/audiocontrol.h"
#include "engine/data/mds.h"
#include "engine/links/mediahooks.h"
#include "engine/text/callayer.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hooks_ext.h"
#include "platform/media.h"
#include "study/links/shellhooks.h"

std::string gAudioPath;
std::string gAudioControlFile;
TNotePtr gAudioVersion = -1;
std::string gAudioCurrentFile;
std::vector<std::int16_t> gAudioTimes;
std::vector<TWordIndexEntry> gGreekWordIndex, gHebrewWordIndex;
bool gAudioActive = false;

namespace {

constexpr TNoteType kBible = 5;
constexpr char kDriveOrder[] = "cdefghijklmnoprstuvwxzqy";

bool gNewLayout = false;
std::unique_ptr<plat::MediaPlayer> gAudioPlayer, gSoundPlayer;

plat::MediaPlayer& AudioPlayer() {
  if (!gAudioPlayer) gAudioPlayer = plat::CreateMediaPlayer();
  return *gAudioPlayer;
}
plat::MediaPlayer& SoundPlayerDevice() {
  if (!gSoundPlayer) gSoundPlayer = plat::CreateMediaPlayer();
  return *gSoundPlayer;
}

std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// Bytes [offset, offset + length) of a file, or false when the file does not open or the
// range does not lie inside it.
bool ReadRange(const std::string& path, std::int64_t offset, std::int64_t length, std::string& bytes,
               std::int64_t* fileSize = nullptr) {
  bytes.clear();
  const int fd = ::open(plat::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && fileSize) *fileSize = st.st_size;
  if (ok && length < 0) length = st.st_size - offset;
  ok = ok && offset >= 0 && length >= 0 && offset + length <= st.st_size;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(length));
    ok = ::lseek(fd, offset, SEEK_SET) == offset &&
         plat::ReadFully(fd, bytes.data(), bytes.size()) == static_cast<long long>(bytes.size());
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

std::int64_t SizeOf(const std::string& path) {
  struct stat st;
  if (::stat(plat::ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

std::vector<TWordIndexEntry> LoadWordIndex(const std::string& file) {
  const std::string path = gAudioPath + file;
  const std::int64_t size = SizeOf(path);
  std::string bytes;
  if (size < 4) return {};
  if (!ReadRange(path, 0, std::min<std::int64_t>(size, 4 + 4 * 65535), bytes)) return {};
  return ReadWordIndex(bytes);
}

// The drive's native root of letter + ":\" + rest; "" for a drive not in the table.
std::string DrivePath(char letter, const std::string& rest) {
  return plat::MapDrivePath(std::string(1, letter) + ":\\" + rest);
}

std::string CanonicalFolder(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(plat::ResolvePath(folder), ec);
  return ec ? std::string() : WithSlash(p.string());
}

std::string ProgramAudioFolder() { return gProgramPath + "Audio/"; }

TNotePtr DefaultVersion() { return gBibleCtl ? gBibleCtl->GetModuleDefault(kBible) : -1; }

// gAudioActive and File > Exit for one play; restored on every way out.
class TPlayingGuard {
 public:
  TPlayingGuard() {
    gAudioActive = true;
    StudyShell::shell().SetMenuItemEnabled("FileExit", false);
  }
  ~TPlayingGuard() {
    gAudioActive = false;
    StudyShell::shell().SetMenuItemEnabled("FileExit", true);
  }
  TPlayingGuard(const TPlayingGuard&) = delete;
  TPlayingGuard& operator=(const TPlayingGuard&) = delete;
};

// File > Exit enabled again however ReadVerse leaves.
class TExitEnabler {
 public:
  ~TExitEnabler() { StudyShell::shell().SetMenuItemEnabled("FileExit", true); }
};

bool LoadTimingTable() {
  const std::string control = (gNewLayout ? gAudioPath : gProgramPath) + gAudioControlFile;
  std::string bytes;
  const std::int64_t size = SizeOf(control);
  if (size < 0 || !ReadRange(control, 0, std::min<std::int64_t>(size, kAudioControlBytes + 2), bytes)) {
    gAudioPath.clear();
    return false;
  }
  std::vector<std::int16_t> times;
  if (size > kAudioControlBytes + 1 || !DecodeAudioControl(bytes, times)) {
    StartupLog("Audio: Invalid Audio Control File: " + control);
    gAudioPath.clear();
    return false;
  }
  gAudioTimes = std::move(times);
  gAudioVersion = DefaultVersion();
  return true;
}

class TAudioServices final : public plat::AudioServices {
 public:
  bool AudioBibleOnCDDrive() override { return ::AudioBibleOnCDDrive(); }
  bool AudioBibleOnHardDrive() override { return ::AudioBibleOnHardDrive(); }
};

}  // namespace

std::vector<TWordIndexEntry> ReadWordIndex(const std::string& bytes) {
  if (bytes.size() < 4) return {};
  auto word = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  };
  const std::size_t n = std::min<std::size_t>(word(0), (bytes.size() - 4) / 4);
  std::vector<TWordIndexEntry> index(n + 1);
  index[0].Entry = static_cast<std::int16_t>(n);
  index[0].Length = word(2);
  for (std::size_t i = 1; i <= n; ++i) {
    index[i].Entry = static_cast<std::int16_t>(word(4 * i));
    index[i].Length = word(4 * i + 2);
  }
  return index;
}

std::string GetAudioControlFileName(const std::string& folder) {
  TFileNames names;
  GetFileNames(WithSlash(folder) + "*.Ctl", names);
  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return Tools::FoldLower(a) < Tools::FoldLower(b); });
  return sorted.empty() ? std::string("Av.Ctl") : sorted.front();
}

std::string FindAudioPath(bool scan) {
  gAudioTimes.clear();
  gGreekWordIndex.clear();
  gHebrewWordIndex.clear();
  gAudioCurrentFile.clear();
  std::string path;
  gNewLayout = false;
  const std::string own = ProgramAudioFolder();
  gAudioControlFile = GetAudioControlFileName(own);
  if (File_Exists(own + gAudioControlFile)) {
    path = own;
    gNewLayout = true;
  } else {
    if (!IniRegistryBool(IniRegistryRead("ScanForAudioCD", 1)) && !scan) return {};
    std::string found;
    for (const char letter : std::string(kDriveOrder)) {
      if (!plat::IsUsableDriveType(plat::DriveType(letter))) continue;
      FindDirectory(":\\Audio", std::string(1, letter), true, found);
      if (found.empty()) continue;
      const std::string folder = WithSlash(plat::ResolvePath(DrivePath(letter, "Audio")));
      TFileNames controls;
      GetFileNames(folder + "*.Ctl", controls);
      if (controls.empty()) continue;
      path = folder;
      gAudioControlFile = GetAudioControlFileName(path);
      gNewLayout = true;
      break;
    }
    if (path.empty() && File_Exists(gProgramPath + "Av.Ctl")) {
      FindDirectory(":\\Tellwick\\Resource\\Bible\\Genesis.001", kDriveOrder, true, found);
      if (!found.empty()) {
        path = WithSlash(DrivePath(found[0], "Tellwick\\Resource\\Bible"));
        gAudioControlFile = "Av.Ctl";
      }
    }
  }
  gAudioPath = path;
  if (!path.empty()) {
    gGreekWordIndex = LoadWordIndex("Greek.Wds");
    gHebrewWordIndex = LoadWordIndex("Hebrew.Wds");
  }
  return path;
}

void InitialAudio(bool scan) {
  gAudioPath = FindAudioPath(scan);
  gAudioVersion = -1;
  gAudioCurrentFile.clear();
  gAudioActive = false;
}

std::string GetAudioPath() { return gAudioPath; }
bool IsAudioBibleEnabled() { return !gAudioPath.empty(); }
bool IsAudioLexiconEnabled() {
  return IsAudioBibleEnabled() && (gGreekWordIndex.size() > 1 || gHebrewWordIndex.size() > 1);
}
bool IsAudioActive() { return gAudioActive; }
bool NewAudioFormat() { return IsAudioBibleEnabled() && gNewLayout; }

bool AudioBibleOnHardDrive() {
  if (!IsAudioBibleEnabled() || !IsOnHardDrive(gAudioPath)) return false;
  const std::string canonical = CanonicalFolder(gAudioPath), program = CanonicalFolder(gProgramPath);
  return !canonical.empty() && !program.empty() && canonical.compare(0, program.size(), program) == 0;
}

bool AudioBibleOnCDDrive() { return IsAudioBibleEnabled() && NewAudioFormat() && !AudioBibleOnHardDrive(); }

void AudioBibleDisable() { gAudioPath.clear(); }

void AudioEnableMenu() {
  const bool on = IsAudioBibleEnabled();
  StudyShell::shell().SetMenuItemEnabled("AudioReadCurrentVerse", on);
  StudyShell::shell().SetMenuItemEnabled("AudioStartReadingFromCurrentVerse", on);
}

void AudioBibleStartupLog() {
  StartupLog(IsAudioBibleEnabled() ? "Audio: Audio Path: " + gAudioPath : std::string("Audio: Audio Not Enabled"));
  StartupLog(IsAudioLexiconEnabled() ? "Audio: Audio Lexicons Enabled" : "Audio: Audio Lexicons Disabled");
}

std::string GetAudioFileName(TInt verse) {
  const TNotePtr version = DefaultVersion();
  const TInt book = RefBook(kBible, version, verse), chapter = RefChpr(kBible, version, verse);
  std::string name;
  if (book >= 1 && chapter >= 1) {
    TCurrentDataSetGuard keep;
    if (SetMdsPtr(kBible, version, 0, 0) && gCurrentMds) {
      if (NewAudioFormat()) {
        const std::string control = gAudioControlFile;
        const std::string stem = control.substr(0, control.rfind('.'));
        name = gAudioPath + stem + "/" + DefaultBookAbbreviation(book - 1) + std::to_string(chapter) + ".wav";
      } else {
        std::string word = Tools::Token(gCurrentMds->DBControl->GetBooks(book - 1), 1).substr(0, 8);
        const std::string folded = Tools::FoldLower(word);
        word = folded == "leviticu" ? "levitic" : folded == "psalms" ? "psalm" : folded == "philippi" ? "philipp" : folded;
        const std::string number = std::to_string(1000 + chapter).substr(1);
        name = gAudioPath + word + "." + number;
      }
    }
  }
  if (name.empty() || !File_Exists(name)) {
    SignalContinue("Audio:GetAudioFileName - Missing Audio File: <" + name + ">");
    return {};
  }
  return plat::ResolvePath(name);
}

TAudioWindow GetStartStopTimeValues(const std::vector<std::int16_t>& times, TInt verse, TInt& lastVerse, TInt c,
                                    bool chapterEnds, std::int64_t chapterLength) {
  auto at = [&](TInt k) -> std::int64_t {
    return k >= 0 && k < static_cast<TInt>(times.size()) ? times[static_cast<std::size_t>(k)] : 0;
  };
  TAudioWindow w;
  for (TInt k = c - 1; k <= verse - 1; ++k) w.start += at(k);
  if (verse < kAudioControlVerses && !chapterEnds)
    w.stop = w.start + at(verse);
  else
    w.stop = w.start > 0 ? chapterLength : 0;
  if (verse == lastVerse + 1 && verse == c) w.start = 0;
  lastVerse = verse;
  return w;
}

bool CheckFunction(const std::string& name) {
  const std::string error = AudioPlayer().ErrorText();
  if (error.empty()) return true;
  StartupLog("Audio: Error: " + name + " " + error);
  return false;
}

bool ReadVerse(TInt verse, TInt& lastVerse) {
  if (!IsAudioBibleEnabled()) return false;
  TExitEnabler exit;
  SoundPlayerDevice().Stop();
  plat::MediaPlayer& player = AudioPlayer();
  player.SetOnEnd(nullptr);
  if (gAudioVersion == -1 && !LoadTimingTable()) return false;
  if (verse < 1 || verse > kAudioControlVerses || verse > static_cast<TInt>(gAudioTimes.size())) return false;
  const std::string file = GetAudioFileName(verse);
  if (file.empty()) return false;
  if (Tools::FoldLower(file) != Tools::FoldLower(gAudioCurrentFile) || !player.IsOpen()) {
    player.Close();
    gAudioCurrentFile = file;
    // The chapter file plays where it lies, in either layout: the player finds its kind from
    // the content, not from the name.
    try {
      player.Open(file);
    } catch (const std::exception&) {
      const std::string text = "Audio: Exception raised by MediaPlayer opening file: " + file;
      SignalContinue(text);
    }
    if (!CheckFunction("Open")) {
      gAudioCurrentFile.clear();
      return false;
    }
  }
  const TNotePtr version = DefaultVersion();
  const TInt inChapter = RefVerse(kBible, version, verse);
  const TInt c = verse - inChapter + 1;
  const bool ends = verse >= kAudioControlVerses || RefBook(kBible, version, verse + 1) != RefBook(kBible, version, verse) ||
                    RefChpr(kBible, version, verse + 1) != RefChpr(kBible, version, verse);
  const TAudioWindow w = GetStartStopTimeValues(gAudioTimes, verse, lastVerse, c, ends, player.Length());
  if (w.start == w.stop) return true;
  TPlayingGuard playing;
  player.Play(w.start, w.stop, true);
  return CheckFunction("Play;");
}

bool PronounceLexiconWord(const std::string& file, std::int64_t offset, std::int64_t length) {
  std::string bytes;
  std::int64_t size = -1;
  if (!ReadRange(gAudioPath + file, offset, length, bytes, &size)) {
    if (size >= 0)
      StartupLog("Audio: Pronunciation outside " + file + ": " + std::to_string(offset) + " " + std::to_string(length));
    return false;
  }
  plat::MediaPlayer& player = SoundPlayerDevice();
  player.Stop();
  if (!player.OpenImage(bytes)) return false;
  return player.Play(0, -1, true);
}

bool PronounceWord(int language, TInt number) {
  if (language != 0 && language != 1) return false;
  TPlayingGuard playing;
  const std::vector<TWordIndexEntry> index = language == 0 ? gGreekWordIndex : gHebrewWordIndex;
  const std::string file = language == 0 ? "Greek.Wds" : "Hebrew.Wds";
  if (index.empty()) return true;
  bool result = true;
  std::int64_t offset = 4 * (static_cast<std::int64_t>(index.size() - 1) + 1);
  for (std::size_t i = 1; i < index.size(); ++i) {
    if (index[i].Entry == number) result = PronounceLexiconWord(file, offset, index[i].Length) && result;
    offset += index[i].Length;
  }
  return result;
}

bool AsyncSoundPlayer(const std::string& file) {
  plat::MediaPlayer& player = SoundPlayerDevice();
  player.Stop();
  return player.Open(file) && player.Play(0, -1, false);
}

bool SyncSoundPlayer(const std::string& file) {
  plat::MediaPlayer& player = SoundPlayerDevice();
  player.Stop();
  return player.Open(file) && player.Play(0, -1, true);
}

std::string SoundPlayerErrorText() { return SoundPlayerDevice().ErrorText(); }

bool CopyAudioBibleToHardDrive(std::intptr_t statusLabel) {
  gAudioPath = FindAudioPath(true);
  const std::string path = gAudioPath;
  if (!NewAudioFormat()) {
    StartupLog("Audio: Path " + path + " Invalid Format");
    return false;
  }
  const std::string target = ProgramAudioFolder();
  // The hard-disk copy is what was found: nothing to copy.
  if (CanonicalFolder(path) == CanonicalFolder(target)) return true;
  StartupLog("Audio: Copying Audio Files from " + path + " to " + gProgramPath + "Audio");
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string stageTemplate = gProgramPath + ".Audio.new.XXXXXX";
  const char* staged = ::mkdtemp(stageTemplate.data());
  bool copied = staged != nullptr;
  const std::string stage = copied ? WithSlash(staged) : std::string();
  copied = copied && DirectoryCopyTree(path, stage, statusLabel, "*.*");
  if (copied) {
    // A folder Audio without a control file steps aside for the copy and goes afterwards.
    const std::string native = plat::ResolvePath(target.substr(0, target.size() - 1));
    const std::string aside = gProgramPath + ".Audio.old";
    const bool hadOne = fs::exists(native, ec);
    if (hadOne) fs::remove_all(aside, ec), fs::rename(native, aside, ec);
    fs::rename(stage.substr(0, stage.size() - 1), native, ec);
    copied = !ec;
    if (copied && hadOne) fs::remove_all(aside, ec);
    if (!copied && hadOne) fs::rename(aside, native, ec);
  }
  if (copied)
    IniRegistryWrite("ScanForAudioCD", "0");
  else if (!stage.empty())
    fs::remove_all(stage, ec);
  InitialAudio(false);
  for (const char* name : {"filechk.lst", "filechk.crc", "_CDRomCk.Exe", "_FileChk.Bat"})
    if (!gAudioPath.empty()) FileDelete(gAudioPath + name);
  return copied;
}

bool DeleteAudioBibleFromHardDrive() {
  if (!NewAudioFormat()) return false;
  const std::string canonical = CanonicalFolder(gAudioPath);
  if (canonical.empty() || canonical != CanonicalFolder(ProgramAudioFolder())) return false;
  const bool removed = SendToRecycleBin(gAudioPath);
  InitialAudio(false);
  return removed;
}

void InstallAudioServices() {
  static TAudioServices services;
  plat::hooksExt().audio = &services;
  MediaHooks().AsyncSoundPlayer = [](const std::string& path) { return AsyncSoundPlayer(path); };
}

void ResetAudio() {
  gAudioPlayer.reset();
  gSoundPlayer.reset();
  gAudioPath.clear();
  gAudioControlFile.clear();
  gAudioVersion = -1;
  gAudioCurrentFile.clear();
  gAudioTimes.clear();
  gGreekWordIndex.clear();
  gHebrewWordIndex.clear();
  gAudioActive = false;
  gNewLayout = false;
}
