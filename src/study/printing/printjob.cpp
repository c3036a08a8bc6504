#include "study/printing/printjob.h"

#include <algorithm>
#include <optional>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "engine/notes/stringlist.h"
#include "engine/text/associatedversion.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "engine/text/versetext.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/rtfreader.h"

namespace Print {

namespace {

constexpr TNoteType kBible = 5, kNotes = 4;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Display(TNoteType type, TNotePtr ptr, const std::string& text) {
  std::string out;
  WinMapStr(type, ptr, text, out, 0);
  return out;
}

std::string DefaultHeader(const TAltVersion&, TNotePtr) {
  std::string name = gOpt.PrinterFontName.empty() ? std::string("Times New Roman") : gOpt.PrinterFontName;
  return "{\\rtf\\ansi\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n{\\fonttbl\r\n{\\f1\\fnil\\fcharset0 " + name +
         ";}\r\n{\\f4\\fmodern\\fcharset0 " + gOpt.PrinterFixedFontName + ";}\r\n}\r\n\\pard\\plain\\f1\\fs" +
         std::to_string(2 * gOpt.PrinterFontSize) + " ";
}

std::string gLastClipboard;

// The cross-reference bold markers, each removed whole: inside a brace group of a line
// (scanned from the line's end) every "\\#/", "\\#" and doubled backslash; then in the whole
// note every opener "\\#" or "\\#/" with the next doubled backslash, the text between kept.
void PurgeFootNoteCrossReferenceBolding(std::string& line) {
  for (std::size_t close = line.rfind('}'); close != std::string::npos && close > 0;) {
    const std::size_t open = line.rfind('{', close);
    if (open == std::string::npos) break;
    std::string group = line.substr(open, close - open + 1);
    for (const char* marker : {"\\\\#/", "\\\\#", "\\\\"}) ReplaceAll(group, marker, "");
    line.replace(open, close - open + 1, group);
    if (open == 0) break;
    close = line.rfind('}', open - 1);
  }
}

void PurgeTextCrossReferenceBolding(TVerseStringList& lines) {
  bool open = false;  // an opener waits for its closer, across lines
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = lines[i];
    for (std::size_t at = 0; (at = line.find("\\\\", at)) != std::string::npos;) {
      if (!open && line.compare(at, 3, "\\\\#") == 0) {
        line.erase(at, line.compare(at, 4, "\\\\#/") == 0 ? 4 : 3);
        open = true;
      } else if (open) {
        line.erase(at, 2);
        open = false;
      } else {
        at += 2;  // a pair that opens no cross reference
      }
    }
    lines[i] = line;
  }
}

// While an Arabic print fetches its verses the version's text runs right to left. The flag
// lives in the version's open data set and is put back when the verse is fetched.
class TArabicReverse {
 public:
  explicit TArabicReverse(TNotePtr version) {
    if (!gBibleCtl || !SetMdsPtr(kBible, version, 0, -1) || gCurrentMds == nullptr || !gCurrentMds->DBControl) return;
    handle_ = MDSGetMdsID();
    std::uint8_t& flag = gCurrentMds->DBControl->VersionStd.ReverseDisplay;
    saved_ = flag;
    flag = 1;
  }
  ~TArabicReverse() {
    // The set may have been closed and opened again (from its header) while the text was read.
    if (TMds* set = handle_ >= 0 ? MDSGet(handle_) : nullptr; set && set->DBControl)
      set->DBControl->VersionStd.ReverseDisplay = saved_;
  }
  TArabicReverse(const TArabicReverse&) = delete;
  TArabicReverse& operator=(const TArabicReverse&) = delete;

 private:
  TInt handle_ = -1;
  std::uint8_t saved_ = 0;
};

// Whether the module holds the note: its note map says so; a compiled module, and a text
// module of entries (a lexicon, topics), which keeps no map, is asked by opening the note
// (quietly, as reading a missing one would report it).
bool NoteExists(TNoteType noteType, TNotePtr module, TInt note) {
  if (NoteMTst(noteType, module, note)) return true;
  const bool compiled = gBibleCtl && gBibleCtl->FindModuleType(noteType, module) && gBibleCtl->GetModuleDBCode() != 0;
  if (gBibleCtl) gBibleCtl->EndAccess();
  if (!compiled && noteType == kNotes) return false;
  std::string stamp;
  const bool opened = NoteOpen(noteType, module, note, stamp);
  NoteCls();
  return opened;
}

// The link texts of a note line: each "\\" pair's content holding "#", or, without pairs,
// the line from its "#".
std::vector<std::string> CrossReferenceLinks(const std::string& line) {
  std::vector<std::string> links;
  for (std::size_t at = line.find("\\\\"); at != std::string::npos;) {
    const std::size_t end = line.find("\\\\", at + 2);
    if (end == std::string::npos) break;
    const std::string link = line.substr(at, end + 2 - at);
    if (link.find('#') != std::string::npos) links.push_back(link);
    at = line.find("\\\\", end + 2);
  }
  if (links.empty() && line.find('#') != std::string::npos) links.push_back(line.substr(line.find('#')));
  return links;
}

}  // namespace

TNoteType PrtTypeToNoteType(int kind) {
  switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    default: return 5;
  }
}

int KindCaptionMessage(int kind) {
  static const int captions[] = {210, 211, 212, 210, 213, 214, 219};
  return kind >= 0 && kind <= 6 ? captions[kind] : 210;
}

int KindHelpTopic(int kind) {
  static const int topics[] = {80, 81, 82, 85, 83, 84, 86};
  return kind >= 0 && kind <= 6 ? topics[kind] : 80;
}

bool IsNoPrintFile(const std::string& name) {
  std::string t = TrimBlanks(name);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return t.empty() || t == "PRN";
}

std::string PrintFileName(const std::string& name) {
  const std::string t = TrimBlanks(name);
  // The first "." of the file's own name; a dot in a folder name does not count. A name that
  // already ends in the extension keeps it as typed (".rtf" stays ".rtf").
  const std::size_t slash = t.find_last_of('/');
  const std::size_t dot = t.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos) return t + ".RTF";
  std::string extension = t.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == "RTF" ? t : t.substr(0, dot + 1) + "RTF";
}

TPrinterState& PrinterState() {
  static TPrinterState state;
  return state;
}

TPrintHooks& PrintHooks() {
  static TPrintHooks hooks;
  static bool set = false;
  if (!set) {
    set = true;
    ResetPrintHooks();
  }
  return hooks;
}

void ResetPrintHooks() {
  TPrintHooks& h = PrintHooks();
  h.Header = DefaultHeader;
  h.MarginCodes = [](bool) { return std::string(); };
  h.ClipPutRTF = [](const std::string& rtf) { gLastClipboard = rtf; };
  h.ClipPasteIntoWordProcessor = [] { return false; };
  h.MakeRenderer = [] { return std::unique_ptr<PrntRTF::TPrintRTF>(); };
  h.TextLayout = [] { return 0; };
  h.XrefLayout = [] { return 1; };
  h.RefreshStatus = [] {};
  gLastClipboard.clear();
}

const std::string& LastClipboard() { return gLastClipboard; }

TPrinterModuleLists PrinterModuleLists(const TStringList& printerModules) {
  TPrinterModuleLists pages(4);
  if (!gBibleCtl) return pages;
  auto pageOf = [](TNoteType type) { return type == 0 ? kGreekPage : type == 1 ? kHebrewPage : type == 4 ? kNotesPage : kVersionsPage; };
  auto listed = [&](TNoteType type, TNotePtr ptr) {
    for (const TPrinterModuleItem& i : pages[pageOf(type)])
      if (i.NotePtr == ptr) return true;
    return false;
  };
  for (const std::string& name : printerModules) {
    if (!gBibleCtl->FindActiveModule(name)) continue;
    TPrinterModuleItem item{gBibleCtl->GetModuleTitle(), gBibleCtl->GetModuleAbr(), gBibleCtl->GetModuleNoteType(),
                            gBibleCtl->GetModuleNotePtr(), true};
    const bool selected = gBibleCtl->GetModuleSelected();
    gBibleCtl->EndAccess();
    const TNoteType t = item.NoteType;
    if (!selected || IsInstallationModule(item.Abr) || (t != 0 && t != 1 && t != 4 && t != 5)) continue;
    if (!listed(t, item.NotePtr)) pages[pageOf(t)].push_back(item);
  }
  for (TNoteType t : {TNoteType{0}, TNoteType{1}, TNoteType{4}, TNoteType{5}}) {
    for (TNotePtr p = 0; gBibleCtl->FindModuleType(t, p); ++p) {
      TPrinterModuleItem item{gBibleCtl->GetModuleTitle(), gBibleCtl->GetModuleAbr(), t, p, false};
      const bool selected = gBibleCtl->GetModuleSelected();
      gBibleCtl->EndAccess();
      if (selected && !IsInstallationModule(item.Abr) && !listed(t, p)) pages[pageOf(t)].push_back(item);
    }
    gBibleCtl->EndAccess();
  }
  return pages;
}

void SaveDefaultModules(const TPrinterModuleLists& pages, TStringList& printerModules, TPrintJob& job) {
  printerModules.clear();
  job.GreekModules.clear();
  job.HebrewModules.clear();
  job.NotesModules.clear();
  job.VersionModules.clear();
  TNotePtrs* lists[] = {&job.GreekModules, &job.HebrewModules, &job.NotesModules, &job.VersionModules};
  for (std::size_t page = 0; page < 4 && page < pages.size(); ++page)
    for (const TPrinterModuleItem& i : pages[page])
      if (i.Checked) {
        printerModules.push_back(i.Abr);
        lists[page]->push_back(i.NotePtr);
      }
}

void TPrintJob::FormInit(int kind, TNoteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                         const TVerseListArray& verseList, const std::string& pageTitle,
                         const std::string& rangeText, TNotePtr notePtr) {
  JobKind = kind;
  GreekModules.clear();
  HebrewModules.clear();
  TopicModules.clear();
  NotesModules.clear();
  VersionModules.clear();
  switch (kind) {
    case 1: GreekModules = {notePtr}; break;
    case 2: HebrewModules = {notePtr}; break;
    case 3: TopicModules = {notePtr}; break;
    case 4: NotesModules = {notePtr}; break;
    case 5:
    case 6:
      VersionModules = {notePtr};
      VersionModules.insert(VersionModules.end(), alternates.begin(), alternates.end());
      break;
    default: break;
  }
  RangeText = rangeText;
  InitialPageTitle = pageTitle;
  JobVerseList = verseList.empty() ? TVerseListArray{0} : verseList;
  JobDisplayOptions = displayOptions;
}

void TPrintJob::Message(int id, const std::string& insert) {
  Shown.push_back(id);
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

void TPrintJob::WriteLines(const std::string& text) {
  Written.push_back(text);
  if (renderer_) {
    renderer_->PrintText(text);
    return;
  }
  // The copies others read are seven-bit: a code page byte as its escape.
  if (toFile_) file_ += plat::rtf::SevenBit(text) + "\r\n";
  if (toClipboard_) ClipboardText += plat::rtf::SevenBit(text);
}

void TPrintJob::PrtLine(std::string line) {
  if (CodePage(kBible, PrintVersion) == 0) {
    ReplaceAll(line, "#/", "#");
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at)) {
      // A link colour code just before the mark goes with it, and the colour back after it.
      const std::size_t from = at >= 7 && line.compare(at - 7, 6, "\\cf18 ") == 0 ? at - 7
                               : at >= 6 && line.compare(at - 6, 6, "\\cf18 ") == 0 ? at - 6
                                                                                      : std::string::npos;
      if (from != std::string::npos) {
        line.erase(from, at + 1 - from);
        const std::size_t back = line.find("\\cf17 ", from);
        if (back != std::string::npos) line.erase(back, 6);
        at = from;
      } else {
        line.erase(at, 1);
      }
    }
  }
  ReplaceAll(line, "{ ", "{");
  WriteLines(line);
}

void TPrintJob::PrtLongLine(const std::string& text) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    PrtLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

void TPrintJob::PrintPassage(TNotePtr version, TInt previous, bool headings, std::size_t versionIndex, TInt verse,
                             std::size_t versionCount, bool noteBook) {
  const TInt page = CodePage(kBible, version);
  if (versionIndex == 0 && !noteBook) {
    const bool continues = verse == previous + 1 && RefVerse(kBible, version, verse) != 1;
    if (!continues) {
      std::string ref;
      VrsToRef(kBible, version, verse, ref, 3);
      ref = Display(kBible, version, ref);
      if (!headings) {
        const std::size_t colon = ref.find(':');
        if (colon != std::string::npos) ref = ref.substr(0, colon);
      }
      std::string line = "\\li0\\fi0 \\par \\b1 " + ref + "\\b0 \\par \\par ";
      if (page != 0 && page != 4 && page != 5) line = "\\f10" + line + "\\f1 ";
      PrtLine(line);
    }
  }
  int style = noteBook ? (PrintHooks().XrefLayout ? PrintHooks().XrefLayout() : 1)
                       : (PrintHooks().TextLayout ? PrintHooks().TextLayout() : 0);
  if (gAltVersions.size() > 2 && (style == 0 || style == 1 || style == 3)) style += 6;
  std::string text;
  int rc = 0;
  {
    std::optional<TArabicReverse> reverse;
    if (CodePage(kBible, PrintVersion) == 1) reverse.emplace(version);
    rc = VerseTxt(kBible, version, verse, JobDisplayOptions, text, style, versionIndex > 0, gAltVersions, false);
  }
  if (rc == 999) {
    KeepOpen = true;
    std::string ref;
    VrsToRef(kBible, version, verse, ref, 1);
    Message(133, ref);
    return;
  }
  if (page == 0) {
    ReplaceAll(text, "[", "\\i1 ");
    ReplaceAll(text, "]", "\\i0 ");
  }
  if (noteBook) ReplaceAll(text, "\x14 ", "");
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  // The version's name follows the verse's words, before the paragraph the mark-up ends with.
  if (versionCount > 1) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.size() >= 4 && text.compare(text.size() - 4, 4, "\\par") == 0) text.erase(text.size() - 4);
  }
  if (versionCount > 1)
    text += " \\fs" + std::to_string((4 * gOpt.PrinterFontSize + 2) / 3) + " (" + gBibleCtl->Name(kBible, version) +
            ")\\fs" + std::to_string(2 * gOpt.PrinterFontSize) + " ";
  text += "\\par ";
  if (o_.ParagraphMode) {
    std::string out;
    ConvertToParagraphMode(text, verse, true, out);
    text = out;
  }
  while (!text.empty()) {
    std::string piece;
    BufChop(text, 247, 255, piece);
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.pop_back();
    if (page != 4 && page != 5) piece = Display(kBible, version, piece);
    PrtLine(piece);
  }
}

void TPrintJob::PrintXrefs(const TNotePtrs& versions, const TVerseListArray& list, bool noteXrefs, bool headings) {
  if (noteXrefs) PrtLine("\\par ");
  if (list.empty()) return;  // not even a count: nothing to print
  const TInt count = std::min<TInt>(list[0], static_cast<TInt>(list.size()) - 1);
  TInt previous = -1;
  for (TInt i = 1; i <= count; ++i) {
    for (std::size_t v = 0; v < versions.size(); ++v)
      PrintPassage(versions[v], previous, headings && !noteXrefs, v, list[i], versions.size(), noteXrefs);
    previous = list[i];
  }
}

void TPrintJob::PrintPassages(const TNotePtrs& versions) {
  TVerseListArray list{0};
  for (TInt v = RangeFirst; v <= RangeLast; ++v) list.push_back(v);
  list[0] = static_cast<TInt>(list.size()) - 1;
  PrintXrefs(versions, list, false, false);
}

void TPrintJob::PrintNote(TNoteType noteType, TNotePtr module, bool heading, bool xrefs, TInt note) {
  TVerseStringList lines;
  if (!NoteExists(noteType, module, note) || !NoteRead(noteType, module, note, lines)) return;
  std::string head;
  if (noteType == 0 || noteType == 1) {
    head = "\\li0\\fi0 " + std::string(30, '\x97') + "\\par ";
  } else if (noteType == 4) {
    std::string title;
    if (heading) {
      VrsToRef(kBible, gMainVersion, note, title, 3);
      title += " ";
    }
    title += "(" + gBibleCtl->Name(noteType, module) + ")";
    title = Display(noteType, module, title);
    const std::string font = (gOpt.PrinterFontStyle & 1) ? "\\f1 \\b1 " : "\\f1 \\b0 ";
    const TInt page = CodePage(kBible, PrintVersion);
    if (page != 0 && page != 4 && page != 5) title = "\\f10 " + title + font;
    head = "\\li0\\fi0 \\par " + font + "\\b1 " + title + "\\b0 \\par \\par ";
  }
  lines.Add("");
  for (int i = 0; i < lines.Count(); ++i) {
    std::string mapped;
    MapNoteToAnsiFont(noteType, module, lines[i], mapped, 0);
    lines[i] = mapped;
  }
  // The verses the note's cross references name, one collection from the note's start and a
  // new one at each line that begins with "\break".
  std::vector<TVerseListArray> collections(1, TVerseListArray{0});
  if (xrefs) {
    bool substituted = true;
    const TNotePtr bible = GetAssociatedBibleVersion(noteType, module, substituted);
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string& line = lines[i];
      const std::size_t word = line.find_first_not_of(' ');
      if (word != std::string::npos && line.compare(word, 6, "\\break") == 0 &&
          (word + 6 == line.size() || line[word + 6] == ' '))
        collections.push_back(TVerseListArray{0});
      for (const std::string& text : CrossReferenceLinks(line)) {
        Tht link;
        if (HTPARSE(text, link, kBible, noteType == kNotes ? note : -1, bible) && link.NoteType == kBible)
          HTCOPY(collections.back(), link);
      }
    }
  }
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = lines[i];
    PurgeFootNoteCrossReferenceBolding(line);
    lines[i] = line;
  }
  PurgeTextCrossReferenceBolding(lines);
  NoteConvertToRTF(lines, 1, noteType, module);
  std::size_t printed = 0;  // the collections printed so far
  const auto printCollection = [&] {
    if (printed >= collections.size()) return;
    const TVerseListArray& verses = collections[printed++];
    if (!verses.empty() && verses[0] > 0) PrintXrefs(VersionModules, verses, true, false);
  };
  if (!head.empty()) lines.Insert(0, head);
  bool skipPar = false;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = lines[i];
    line = TrimBlanksRight(line);
    if (skipPar) {
      skipPar = false;
      if (line == "\\par") continue;
    }
    const std::size_t brk = line.find("\\break");
    if (brk != std::string::npos) {
      if (brk == 0)
        line = "\\par " + line;
      else
        line.replace(brk - 1, 7, "\\par ");
      skipPar = true;
    }
    if (renderer_) {
      PrtLine(line);
    } else {
      while (!line.empty()) {
        std::string piece;
        BufChop(line, 247, 255, piece);
        PrtLine(piece);
      }
    }
    if (brk != std::string::npos) printCollection();
  }
  printCollection();
}

void TPrintJob::PrintNotes(TInt verse, bool heading, bool xrefs) {
  for (TNotePtr m : NotesModules) PrintNote(kNotes, m, heading, xrefs, verse);
}

void TPrintJob::PrintExegesis() {
  TInt n = 0;
  while (Exegesis(n, 0))
    for (TNotePtr m : HebrewModules) PrintNote(1, m, true, false, n);
  while (Exegesis(n, 1))
    for (TNotePtr m : GreekModules) PrintNote(0, m, true, false, n);
  Exegesis(n, 2);
}

void TPrintJob::PrintTopics() {
  const TNotePtr module = TopicModules.empty() ? 0 : TopicModules.front();
  // A compiled module ends at its last entry (the one before entry 0, going back).
  const bool compiled = gBibleCtl && gBibleCtl->FindModuleType(2, module) && gBibleCtl->GetModuleDBCode() == 1;
  if (gBibleCtl) gBibleCtl->EndAccess();
  if (compiled) {
    const TInt last = NoteNext(2, module, 0, false, 1);
    if (last >= 0) RangeLast = std::min(RangeLast, last);
  }
  const TInt total = RangeLast - RangeFirst + 1;
  bool printed = false;
  for (TInt e = RangeFirst; e >= 0 && e <= RangeLast;) {
    if (NoteExists(2, module, e)) {
      if (printed) PrtLine("\\par ");
      PrintNote(2, module, true, o_.IncludeNoteXrefVerses, e);
      printed = true;
    }
    RangeText = std::to_string(e - RangeFirst + 1) + " / " + std::to_string(total);
    if (OnProgress) OnProgress(RangeText);
    const TInt next = NoteNext(2, module, e, true, 1);
    if (next <= e) break;
    e = next;
  }
}

void TPrintJob::PrintAll() {
  const bool notes = o_.IncludeVerseNotes || o_.IncludeVerseTextWithVerseNotes;
  if (o_.Exegesis || notes) {
    TVerseListArray list = JobVerseList;
    if (!o_.VerseList) {
      list = {0};
      for (TInt v = RangeFirst; v <= RangeLast; ++v) list.push_back(v);
      list[0] = static_cast<TInt>(list.size()) - 1;
    }
    const std::uint8_t saved = JobDisplayOptions;
    if (o_.Exegesis) {
      JobDisplayOptions |= 1;
      TInt n = 0;
      Exegesis(n, 2);
    }
    TInt previous = -1;
    const TInt count = list.empty() ? 0 : std::min<TInt>(list[0], static_cast<TInt>(list.size()) - 1);
    for (TInt i = 1; i <= count && (gCopyVerseLimit <= 0 || i <= gCopyVerseLimit); ++i) {
      const TInt v = list[static_cast<std::size_t>(i)];
      bool hasNote = false;
      if (o_.IncludeVerseTextWithVerseNotes)
        for (TNotePtr m : NotesModules) hasNote = hasNote || NoteMTst(kNotes, m, v);
      if (o_.Exegesis || hasNote || o_.IncludeVerseText)
        for (std::size_t k = 0; k < VersionModules.size(); ++k)
          PrintPassage(VersionModules[k], previous, o_.VerseList, k, v, VersionModules.size());
      previous = v;
      if (o_.Exegesis) PrintExegesis();
      if (notes) {
        PrintNotes(v, !o_.IncludeVerseTextWithVerseNotes, o_.IncludeNoteXrefVerses);
        if (o_.IncludeVerseTextWithVerseNotes) PrtLine("\\par ");
      }
    }
    JobDisplayOptions = saved;
    return;
  }
  if (o_.VerseList)
    PrintXrefs(VersionModules, JobVerseList, false, true);
  else if (o_.IncludeVerseText)
    PrintPassages(VersionModules);
}

bool TPrintJob::Run(const TPrintOptions& options) {
  o_ = options;
  ClipboardText.clear();
  Shown.clear();
  Written.clear();
  PageTitleText = options.PageTitle;
  RangeText = TrimBlanks(options.RangeText);
  // Step 3.
  if (VersionModules.empty()) VersionModules = {gMainVersion};
  PrintVersion = VersionModules.front();
  if (options.IncludeAlternateVersions)
    for (TNotePtr a : gAltVersions)
      if (std::find(VersionModules.begin(), VersionModules.end(), a) == VersionModules.end()) VersionModules.push_back(a);
  // Step 4.
  KeepOpen = false;
  if (PrintHooks().RefreshStatus) PrintHooks().RefreshStatus();
  // Step 5.
  if (JobKind != 6 && !options.VerseList) {
    const TNoteType type = PrtTypeToNoteType(JobKind);
    const TNotePtr ptr = type == 4 || type == 5 ? PrintVersion : 0;
    TInt last = 0, first = 0;
    if (GetRange(type, ptr, RangeText, last, first) != 0 || (first <= 0 && type >= 4)) {
      KeepOpen = true;
      Message(89, RangeText);
      return false;
    }
    RangeFirst = first;
    RangeLast = std::max(last, first);
  }
  // Step 6.
  if (options.Output == kFile && IsNoPrintFile(options.File)) return false;
  if (options.IncludeVerseNotes && NotesModules.empty()) {
    Message(131, "");
    return false;
  }
  if (options.Exegesis && GreekModules.empty() && HebrewModules.empty()) {
    Message(130, "");
    return false;
  }
  // A file that is there already is written over only on the user's Yes (question 300).
  if (options.Output == kFile) {
    const std::string target = PrintFileName(options.File);
    if (File_Exists(target)) {
      Shown.push_back(kQueryFileExists);
      if (!QueryMessage(kQueryFileExists, " " + target, 0)) {
        KeepOpen = true;
        return false;
      }
    }
  }
  // Step 7.
  if (OnJobStart) OnJobStart();
  const TAltVersion savedAlternates = gAltVersions;
  struct TRestore {
    const TAltVersion& saved;
    ~TRestore() { gAltVersions = saved; }
  } restore{savedAlternates};
  gAltVersions.assign(VersionModules.begin() + 1, VersionModules.end());
  if (!Userlevel(1) && options.Output != kWindowsPrinter && gPrintVerseLimit > 0) {
    if (RangeLast - RangeFirst + 1 > gPrintVerseLimit) RangeLast = RangeFirst + gPrintVerseLimit - 1;
    if (JobVerseList.size() > static_cast<std::size_t>(gPrintVerseLimit) + 1) {
      JobVerseList.resize(static_cast<std::size_t>(gPrintVerseLimit) + 1);
      JobVerseList[0] = gPrintVerseLimit;
    }
    if (JobKind >= 1 && JobKind <= 3) RangeLast = RangeFirst;
  }
  // Step 8.
  const int copies = options.Output == kWindowsPrinter ? std::max(options.Copies, 1) : 1;
  for (int copy = 0; copy < copies; ++copy) {
    std::shared_ptr<PrntRTF::TPrintRTF> renderer;
    toFile_ = options.Output == kFile;
    toClipboard_ = options.Output == kClipboard;
    file_.clear();
    if (options.Output == kWindowsPrinter) {
      renderer = PrintHooks().MakeRenderer ? PrintHooks().MakeRenderer() : nullptr;
      if (!renderer || !renderer->PrinterReady) break;
      renderer->PrintStart();
      renderer->ColourPrint = gOpt.PrintInColour != 0;
      renderer->SetColumns(options.TwoColumnsUp);
      renderer->SetLineSpacing(options.Double ? 4 : 2);
    } else if (toFile_) {
      WrittenFile = PrintFileName(options.File);
    }
    renderer_ = renderer.get();

    // The mark-up becomes rich text as the job prints it: notes, a verse list or a passage.
    const TNoteType rows = JobKind >= 1 && JobKind <= 4 ? kNotes : kBible;
    const int display = rows == kNotes ? kDisplayEntries : JobKind == 6 ? kDisplayModuleSearch : kDisplayRichCopy;
    HTXTBOX(rows, rows == kBible ? PrintVersion : 0, display, 0, false, gOpt.PrinterFontSize, gOpt.PrinterFixedFontSize);

    PageTitleLine.clear();
    if (!PageTitleText.empty()) {
      const std::string prefix = CodePage(kBible, PrintVersion) == 7 ? "\\f10" : "\\f1";
      if (renderer_) {
        std::string title = prefix + "\\li0\\fi0 \\qc " + PageTitleText + "\\qr %n";
        if (JobKind == 5 || JobKind == 6) {
          if (!options.IncludeAlternateVersions)
            title += "/" + gBibleCtl->Name(kBible, PrintVersion);
          else if (gAltVersions.size() < 3) {
            title += "/" + gBibleCtl->Name(kBible, PrintVersion);
            for (TNotePtr a : gAltVersions) title += "-" + gBibleCtl->Name(kBible, a);
          }
        }
        PageTitleLine = title + "\\par \\par ";
      } else {
        PageTitleLine = prefix + " \\li0\\fi0 \\b1 \\qc " + PageTitleText + "\\b0 \\par \\par ";
      }
    }
    const std::string header = PrintHooks().Header ? PrintHooks().Header(gAltVersions, PrintVersion) : DefaultHeader({}, 0);
    if (renderer_) {
      renderer_->PrintLongString(header);
      Written.push_back(header);
      renderer_->SetPageTitle(PageTitleLine);
    } else {
      std::string all = header + (PrintHooks().MarginCodes ? PrintHooks().MarginCodes(options.TwoColumnsUp) : "");
      for (std::size_t start = 0;;) {
        const std::size_t end = all.find("\r\n", start);
        WriteLines(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
      }
      if (!PageTitleLine.empty()) WriteLines(PageTitleLine);
    }

    switch (JobKind) {
      case 0: PrintAll(); break;
      case 1:
        for (TNotePtr m : GreekModules) PrintNote(0, m, true, options.IncludeNoteXrefVerses, RangeFirst);
        break;
      case 2:
        for (TNotePtr m : HebrewModules) PrintNote(1, m, true, options.IncludeNoteXrefVerses, RangeFirst);
        break;
      case 3: PrintTopics(); break;
      case 4:
        for (TNotePtr m : NotesModules)
          for (TInt v = RangeFirst; v <= RangeLast; ++v) PrintNote(kNotes, m, true, options.IncludeNoteXrefVerses, v);
        break;
      case 5: PrintXrefs(VersionModules, [&] {
                TVerseListArray l{0};
                for (TInt v = RangeFirst; v <= RangeLast; ++v) l.push_back(v);
                l[0] = static_cast<TInt>(l.size()) - 1;
                return l;
              }(), false, false);
        break;
      case 6: PrintXrefs(VersionModules, JobVerseList, false, true); break;
      default: break;
    }
    WriteLines("}");

    if (renderer_) {
      renderer_->PrintEnd();
      renderer_ = nullptr;
    } else if (toFile_) {
      plat::AtomicWriter writer;
      const bool saved = writer.Open(WrittenFile, plat::AtomicWriter::ReadOnlyTarget::Refuse) && writer.Write(file_) &&
                         writer.Commit();
      if (!saved) {
        writer.Abort();
        Message(88, WrittenFile);
        return false;
      }
    } else if (toClipboard_) {
      if (PrintHooks().ClipPutRTF) PrintHooks().ClipPutRTF(ClipboardText);
      if (PrintHooks().ClipPasteIntoWordProcessor) PrintHooks().ClipPasteIntoWordProcessor();
    }
  }
  return !KeepOpen;
}

}  // namespace Print
