#include "setup/archives/arctool.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "setup/archives/archive.h"
#include "setup/archives/backup.h"

namespace {

// Tool events: messages become lines on err; questions are answered No (no waiting).
class ToolEvents final : public arc::TArchiveEvents {
 public:
  explicit ToolEvents(std::FILE* err) : err_(err) {}
  bool Ask(int message, const std::string& insert) override {
    std::fprintf(err_, "vrntool: %s: %s\n", message == arc::kMsgNextVolume ? "missing volume" : "disk full",
                 insert.c_str());
    return false;
  }
  void Error(int message, const std::string& insert) override {
    if (!reported) std::fprintf(err_, "vrntool: %s%s\n", message ? ("message " + std::to_string(message) + ": ").c_str() : "",
                                insert.c_str());
    reported = true;
  }
  bool reported = false;

 private:
  std::FILE* err_;
};

int Usage(std::FILE* err) {
  std::fprintf(err,
               "usage: vrntool arc-list FIRST-VOLUME | arc-pack FOLDER NAME TYPE TARGET [--title T] [--stored] "
               "[--volume BYTES] [--radix R]\n");
  return 2;
}

int List(const std::string& path, std::FILE* out, std::FILE* err) {
  ToolEvents ev(err);
  arc::TArchiveReader reader(ev);
  if (!reader.Open(path)) {
    if (!ev.reported) std::fprintf(err, "vrntool: arc-list: cannot open %s\n", path.c_str());
    return 1;
  }
  // From here the one failing line below says what failed.
  reader.quiet = true;
  std::fprintf(out, "title: %s\nformat: %s\n", reader.title().c_str(), reader.newFormat() ? "new" : "old");
  arc::TEntry e;
  int entries = 0;
  while (reader.Next(e)) {
    const bool ok = reader.SkipData();
    const std::string verdict = ok ? "crc ok" : reader.failedPart() + " FAILED";
    std::fprintf(out, "%s\t%d\t%d\t%d\t%s\t%s\n", e.fileName.c_str(), e.noteType, e.radix, e.header.length,
                 e.compressed ? "compressed" : "stored", verdict.c_str());
    if (!ok) break;
    ++entries;
  }
  if (reader.failed()) {
    if (!ev.reported)
      std::fprintf(err, "vrntool: arc-list %s: %s FAILED: %s\n", path.c_str(), reader.failedPart().c_str(),
                   reader.errorInsert().c_str());
    return 1;
  }
  std::fprintf(out, "entries: %d\n", entries);
  return 0;
}

bool Number(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

int Pack(int argc, char** argv, std::FILE* out, std::FILE* err) {
  if (argc < 5) return Usage(err);
  const std::string folder = argv[1], name = argv[2], target = argv[4];
  long long type = 0, volume = arc::kFloppyVolume, radix = -1;
  if (!Number(argv[3], type) || type < 0 || type > 5 || type == 3) return Usage(err);  // nothing writes images
  std::string title = name;
  bool compress = true;
  for (int i = 5; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--stored") {
      compress = false;
    } else if (opt == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (opt == "--volume" && i + 1 < argc) {
      if (!Number(argv[++i], volume) || volume < 64 || volume > arc::kInternetVolume) return Usage(err);
    } else if (opt == "--radix" && i + 1 < argc) {
      if (!Number(argv[++i], radix) || radix < 0 || radix > 255) return Usage(err);
    } else {
      return Usage(err);
    }
  }
  if (radix < 0) radix = type == 5 ? 0 : 50;
  std::vector<backup::TPick> picks;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  if (type == 5) {
    picks = backup::SelectFolderFiles(base, false);
  } else {
    for (int n = 0; n <= 99; ++n) {
      const std::string sub = base + name + (n < 10 ? "0" : "") + std::to_string(n) + "/";
      for (const backup::TPick& p : backup::SelectFolderFiles(sub, false, base)) picks.push_back(p);
    }
  }
  ToolEvents ev(err);
  arc::TArchiveWriter writer(ev);
  if (!writer.Init(target, name, title, volume, compress)) return 1;
  for (const backup::TPick& p : picks)
    if (!writer.AddFile(p.folder, p.name, static_cast<int>(radix), static_cast<int>(type), false)) return 1;
  if (!writer.End()) return 1;
  if (writer.volumes().empty()) {
    std::fprintf(err, "vrntool: arc-pack: no file to store in %s\n", folder.c_str());
    return 1;
  }
  for (const std::string& v : writer.volumes()) std::fprintf(out, "%s\n", v.c_str());
  return 0;
}

}  // namespace

int ArcToolMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  if (argc < 1) return Usage(err);
  const std::string command = argv[0];
  if (command == "arc-list" && argc == 2) return List(argv[1], out, err);
  if (command == "arc-pack") return Pack(argc, argv, out, err);
  return Usage(err);
}
