#include "engine/notes/notemaps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/catalogue/biblectl.h"
#include "engine/enginestate.h"
#include "engine/notes/notes.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr int kModeUpdate = 1;

std::string Resolve(const std::string& path);

// Resolving asks the file system (a readlink per folder of the path); a verse's display tests
// the maps of several modules in turn, so the answers are kept per path, a bounded number.
std::string Resolved(const std::string& path) {
  constexpr std::size_t kKept = 256;
  static std::unordered_map<std::string, std::string> resolved;
  if (const auto it = resolved.find(path); it != resolved.end()) return it->second;
  if (resolved.size() >= kKept) resolved.clear();
  return resolved.emplace(path, Resolve(path)).first->second;
}

std::string Resolve(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved.string();
}

// The catalogue facts a map needs, read with the entry selected and access ended after.
struct ModuleFacts {
  bool found = false;
  std::string path;
  TInt radix = 50;
};

ModuleFacts Facts(TNoteType noteType, TNotePtr notePtr) {
  ModuleFacts facts;
  if (gBibleCtl == nullptr || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return facts;
  }
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  const std::string index = gBibleCtl->GetModuleIndexPath();
  facts.radix = gBibleCtl->GetModuleRadix();
  gBibleCtl->EndAccess();
  const std::size_t slash = index.find_last_of('/');
  const std::string name = slash == std::string::npos ? index : index.substr(slash + 1);
  // The file name is made from the module's abbreviation; only a plain name may name it.
  if (index.empty() || !PlainPathName(name) || !PlainPathName(abbreviation)) return facts;
  facts.found = true;
  facts.path = Resolved(index);
  return facts;
}

using MapList = std::vector<std::shared_ptr<TNoteMap>>;

MapList::iterator Find(TNoteType noteType, const std::string& path) {
  MapList& maps = gNotes.NoteMaps;
  return std::find_if(maps.begin(), maps.end(), [&](const std::shared_ptr<TNoteMap>& m) {
    return m && m->NoteType == noteType && m->Path == path;
  });
}

// Drops an empty front entry that a failed load left.
void DropEmptyFront() {
  MapList& maps = gNotes.NoteMaps;
  if (!maps.empty() && !maps.front()) maps.erase(maps.begin());
}

bool Mapp(TNoteType noteType, const std::string& path) {
  MapList& maps = gNotes.NoteMaps;
  auto it = Find(noteType, path);
  if (it != maps.end()) {
    std::iter_swap(maps.begin(), it);
    return true;
  }
  if (maps.empty() || maps.front()) maps.insert(maps.begin(), nullptr);
  return false;
}

bool Load(TFileRec* file, TNoteType noteType, TNotePtr notePtr, const std::string& path) {
  MapList& maps = gNotes.NoteMaps;
  if (maps.empty() || maps.front()) maps.insert(maps.begin(), nullptr);
  std::shared_ptr<TNoteMap> map;
  try {
    map = std::make_shared<TNoteMap>();
  } catch (const std::bad_alloc&) {
    VBClose(file);
    return false;
  }
  map->NoteType = noteType;
  map->NotePtr = notePtr;
  map->Path = path;
  int done = 0;
  bool ok = true;
  try {
    // GetRec answers false with nothing read at the end of the file: a short map.
    while (done < kNoteMapSize) {
      int count = kNoteMapSize - done;
      if (!GetRec(map->Bits.data() + done, count, file) || count == 0) break;
      done += count;
    }
  } catch (const VrnError&) {
    ok = false;
  }
  maps.front() = std::move(map);
  return ok;
}

// A missing verse-note map: zero bits and the notes-per-file code, written as a new file.
bool CreateVerseNoteMap(const std::string& path, TInt radix) {
  std::string bytes(kVerseNoteMapBytes, '\0');
  const std::uint16_t code = NotesPerFileCode(radix);
  bytes.push_back(static_cast<char>(code & 0xFF));
  bytes.push_back(static_cast<char>(code >> 8));
  TFileRec* block = nullptr;
  if (!MakeDir4File(path) || !VBOpen(path, 3, block)) return false;
  const bool written = PutRec(bytes.data(), static_cast<int>(bytes.size()), block);
  VBClose(block);
  if (!written || !File_Exists(path)) return false;
  StartupLog("Map: Missing note map created " + path);
  return true;
}

int ByteOf(TInt n) { return (n - 1) / 8; }
std::uint8_t MaskOf(TInt n) { return static_cast<std::uint8_t>(0x80 >> ((n - 1) % 8)); }

}  // namespace

std::string NoteMapPath(TNoteType noteType, TNotePtr notePtr) {
  const ModuleFacts facts = Facts(noteType, notePtr);
  return facts.found ? facts.path : std::string();
}

bool NoteMapp(TNoteType noteType, TNotePtr notePtr) {
  const ModuleFacts facts = Facts(noteType, notePtr);
  if (!facts.found) return false;
  return Mapp(noteType, facts.path);
}

bool NoteMLd(TFileRec* file, TNoteType noteType, TNotePtr notePtr) {
  const ModuleFacts facts = Facts(noteType, notePtr);
  if (!facts.found) return false;
  return Load(file, noteType, notePtr, facts.path);
}

bool NoteMInt(TNoteType noteType, TNotePtr notePtr, int mode, TFileRec*& block) {
  block = nullptr;
  const ModuleFacts facts = Facts(noteType, notePtr);
  if (!facts.found) return false;
  const bool loaded = Mapp(noteType, facts.path);
  if (mode == kModeUpdate) {
    if (!File_Exists(facts.path) && noteType == ntNTS) CreateVerseNoteMap(facts.path, facts.radix);
    if (!VBOpen(facts.path, 4, block)) {
      block = nullptr;
      DropEmptyFront();
      return false;
    }
    if (loaded) return true;
    if (!Load(block, noteType, notePtr, facts.path)) {
      if (!gNotes.NoteMaps.empty() && gNotes.NoteMaps.front()) gNotes.NoteMaps.erase(gNotes.NoteMaps.begin());
      if (block != nullptr && IsValidFileCB(block) >= 0) VBClose(block);
      block = nullptr;
      return false;
    }
    IOSeek(0, block);
    return true;
  }
  if (loaded) return true;
  TFileRec* file = nullptr;
  if (!VBOpen(facts.path, 1, file)) {
    DropEmptyFront();
    return false;
  }
  const bool ok = Load(file, noteType, notePtr, facts.path);
  if (file != nullptr && IsValidFileCB(file) >= 0) VBClose(file);
  if (!ok) {
    if (!gNotes.NoteMaps.empty() && gNotes.NoteMaps.front()) gNotes.NoteMaps.erase(gNotes.NoteMaps.begin());
    DropEmptyFront();
  }
  return ok;
}

bool NoteMSet(TNoteType noteType, TNotePtr notePtr, TInt n, bool clear) {
  if (n < 1 || n > kNoteMapHighest) return false;
  TFileRec* block = nullptr;
  if (!NoteMInt(noteType, notePtr, kModeUpdate, block)) return false;
  TNoteMap& map = *gNotes.NoteMaps.front();
  SetNoteMapBit(map, n, clear);
  const std::uint8_t byte = map.Bits[static_cast<std::size_t>(ByteOf(n))];
  const bool written = IOSeek(ByteOf(n), block) && PutRec(&byte, 1, block);
  VBClose(block);
  return written;
}

bool NoteUpdateBitMapInMemory(TNoteType noteType, TNotePtr notePtr, TInt n, bool clear) {
  if (n < 1 || n > kNoteMapHighest) return false;
  if (TNoteMap* map = FindLoadedNoteMap(noteType, notePtr)) return SetNoteMapBit(*map, n, clear);
  return NoteMSet(noteType, notePtr, n, clear);
}

bool NoteMapUpdateInMemory(TNoteType noteType, TNotePtr notePtr, TInt n, bool clear) {
  if (n < 1 || n > kNoteMapHighest) return false;
  TNoteMap* map = FindLoadedNoteMap(noteType, notePtr);
  if (map == nullptr) {
    TFileRec* block = nullptr;
    if (!NoteMInt(noteType, notePtr, kModeUpdate, block)) return false;
    VBClose(block);
    map = gNotes.NoteMaps.front().get();
  }
  return SetNoteMapBit(*map, n, clear);
}

bool NoteMapSave(TNoteType noteType, TNotePtr notePtr) {
  TNoteMap* map = FindLoadedNoteMap(noteType, notePtr);
  if (map == nullptr) return true;
  TFileRec* block = nullptr;
  if (!VBOpen(map->Path, 4, block)) return false;
  const bool written = IOSeek(0, block) && PutRec(map->Bits.data(), kVerseNoteMapBytes, block);
  VBClose(block);
  return written;
}

bool NoteMapImage(TNoteType noteType, TNotePtr notePtr, std::string& path, std::string& bytes) {
  const TNoteMap* map = FindLoadedNoteMap(noteType, notePtr);
  if (map == nullptr) return false;
  path = map->Path;
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char block[4096];
  ssize_t got = 0;
  // A map file is 3,892 bytes; anything far past that is not one.
  while ((got = ::read(fd, block, sizeof block)) > 0 && bytes.size() <= 4 * kNoteMapSize)
    bytes.append(block, static_cast<std::size_t>(got));
  ::close(fd);
  if (got < 0 || bytes.size() > 4 * kNoteMapSize) return false;
  if (bytes.size() < static_cast<std::size_t>(kVerseNoteMapBytes)) bytes.resize(kVerseNoteMapBytes, '\0');
  std::copy(map->Bits.begin(), map->Bits.begin() + kVerseNoteMapBytes, bytes.begin());
  return true;
}

void ForgetNoteMap(TNoteType noteType, TNotePtr notePtr) {
  const ModuleFacts facts = Facts(noteType, notePtr);
  if (!facts.found) return;
  auto it = Find(noteType, facts.path);
  if (it != gNotes.NoteMaps.end()) gNotes.NoteMaps.erase(it);
}

TNoteMap* FindLoadedNoteMap(TNoteType noteType, TNotePtr notePtr) {
  const ModuleFacts facts = Facts(noteType, notePtr);
  if (!facts.found) return nullptr;
  auto it = Find(noteType, facts.path);
  return it == gNotes.NoteMaps.end() ? nullptr : it->get();
}

bool NoteMapBit(const TNoteMap& map, TInt n) {
  if (n < 1 || n > kNoteMapHighest) return false;
  return (map.Bits[static_cast<std::size_t>(ByteOf(n))] & MaskOf(n)) != 0;
}

bool SetNoteMapBit(TNoteMap& map, TInt n, bool clear) {
  if (n < 1 || n > kNoteMapHighest) return false;
  std::uint8_t& byte = map.Bits[static_cast<std::size_t>(ByteOf(n))];
  byte = clear ? static_cast<std::uint8_t>(byte & ~MaskOf(n)) : static_cast<std::uint8_t>(byte | MaskOf(n));
  return true;
}

void FreeNoteMaps() { gNotes.NoteMaps.clear(); }
