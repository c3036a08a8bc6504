// The print jobs of the Printer Options dialog apart from its widgets: what a job of each kind
// fetches from the engine (passages, verse lists, notes, lexicon and topic entries) as the
// program's rich-text lines, and the three destinations: the printer through the renderer
// (printrtf.h), the clipboard as rich text, and a ".RTF" file replaced atomically (one that
// is there already only on the user's Yes to question 300).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"
#include "study/printing/printrtf.h"

using TNoteType = std::uint8_t;

namespace Print {

using TNotePtrs = std::vector<TNotePtr>;

enum TPrinterOutput { kWindowsPrinter = 0, kClipboard = 1, kFile = 2 };
// Asked before a job writes over a file that is there already; No keeps it and the dialog.
inline constexpr int kQueryFileExists = 300;

// The note type of a job kind: 0, 5, 6 give 5; 1 gives 0; 2 gives 1; 3 gives 2; 4 gives 4.
TNoteType PrtTypeToNoteType(int kind);
// The caption message and help topic of a kind.
int KindCaptionMessage(int kind);
int KindHelpTopic(int kind);
// The file the file destination writes: cut after the first "." and given "RTF" (a name
// ending in ".rtf" in any case is kept as typed), or ".RTF" appended; "PRN" (any case,
// trimmed) is no file.
std::string PrintFileName(const std::string& name);
bool IsNoPrintFile(const std::string& name);

// What the main window keeps for the next job.
struct TPrinterState {
  int PrinterOutput = kWindowsPrinter;
  std::string PrinterOutputFile;
  TStringList PrinterModules;
  bool PrintDoubleSpace = false, PrintTwoColumns = false, ParagraphMode = false;
  int PrintCopies = 1;
};
TPrinterState& PrinterState();

// The check boxes and texts of the dialog when OK is pressed.
struct TPrintOptions {
  bool Exegesis = false, IncludeVerseNotes = false, IncludeNoteXrefVerses = false,
       IncludeAlternateVersions = false, VerseList = false, IncludeVerseTextWithVerseNotes = false,
       ParagraphMode = false, IncludeVerseText = true, TwoColumnsUp = false, Double = false;
  int Copies = 1;
  int Output = kWindowsPrinter;
  std::string File, PageTitle, RangeText;
};

// What a job needs of the shell and the printer. The defaults: a plain header with the
// program's colour table and the printer fonts, no margin codes, the clipboard kept in
// LastClipboard(), no printer.
struct TPrintHooks {
  // Colour and font tables for the printer fonts, the versions beside and the version.
  std::function<std::string(const TAltVersion& alternates, TNotePtr version)> Header;
  std::function<std::string(bool twoColumns)> MarginCodes;
  std::function<void(const std::string& rtf)> ClipPutRTF;
  std::function<bool()> ClipPasteIntoWordProcessor;
  // A renderer for one copy, begun by the job (PrintStart); null or not ready: no printer.
  // Shared, so that the renderer can keep the printer and canvas it draws on alive.
  std::function<std::shared_ptr<PrntRTF::TPrintRTF>()> MakeRenderer;
  // The passage text layout (VerseTxt style) and the cross-reference one.
  std::function<int()> TextLayout, XrefLayout;
  std::function<void()> RefreshStatus;
};
TPrintHooks& PrintHooks();
void ResetPrintHooks();
// The text the default clipboard hook was given last.
const std::string& LastClipboard();

// One module of the Versions, Notes, Greek or Hebrew page of File > Print.
struct TPrinterModuleItem {
  std::string Title, Abr;
  TNoteType NoteType = 5;
  TNotePtr NotePtr = -1;
  bool Checked = false;
};
enum TPrinterPage { kGreekPage = 0, kHebrewPage = 1, kNotesPage = 2, kVersionsPage = 3 };
using TPrinterModuleLists = std::vector<std::vector<TPrinterModuleItem>>;  // by TPrinterPage
// The module pages: first every module of the kept list that is active, selected, no
// installation module and of note type 0, 1, 4 or 5, checked; then every other selected,
// non-installation module of those types, unchecked. Unsorted.
TPrinterModuleLists PrinterModuleLists(const TStringList& printerModules);
class TPrintJob;
// SaveDefaultModules: the kept list emptied, then the checked items of the Greek, Hebrew,
// Notes and Versions pages in this order added to it and to the job's module lists.
void SaveDefaultModules(const TPrinterModuleLists& pages, TStringList& printerModules, TPrintJob& job);

class TPrintJob {
 public:
  // FormInit's arguments.
  void FormInit(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                TNotePtr notePtr);

  // OK from step 3 on (the form stored the main window's state and collected the modules).
  // False when the dialog stays open.
  bool Run(const TPrintOptions& options);

  // Called once the range resolved and the checks of OK passed, as the job starts (the
  // dialog keeps its input histories then); and with each step of a topic job's progress.
  std::function<void()> OnJobStart;
  std::function<void(const std::string& progress)> OnProgress;

  int JobKind = 0;
  TNotePtrs GreekModules, HebrewModules, TopicModules, NotesModules, VersionModules;
  TVerseListArray JobVerseList{0};
  std::uint8_t JobDisplayOptions = 0;
  TNotePtr PrintVersion = -1;
  TInt RangeFirst = 0, RangeLast = 0;
  bool KeepOpen = false;
  std::string PageTitleText, RangeText, PageTitleLine, InitialPageTitle;
  std::string ClipboardText;
  // The file actually written (after the extension rule).
  std::string WrittenFile;
  // Lines the job wrote, in order (every destination).
  TStringList Written;
  // Messages shown (numbers), in order.
  std::vector<int> Shown;

 private:
  void Message(int id, const std::string& insert);
  void PrtLine(std::string line);
  void PrtLongLine(const std::string& text);
  void PrintAll();
  void PrintXrefs(const TNotePtrs& versions, const TVerseListArray& list, bool noteXrefs, bool headings);
  // noteBook: a cross-reference verse under a note (PrintXrefsForNoteBook): no heading, the
  // cross-reference layout, every character 20 with the blank after it removed.
  void PrintPassage(TNotePtr version, TInt previous, bool headings, std::size_t versionIndex, TInt verse,
                    std::size_t versionCount, bool noteBook = false);
  void PrintPassages(const TNotePtrs& versions);
  void PrintNote(TNoteType noteType, TNotePtr module, bool heading, bool xrefs, TInt note);
  void PrintNotes(TInt verse, bool heading, bool xrefs);
  void PrintExegesis();
  void PrintTopics();
  void WriteLines(const std::string& text);

  TPrintOptions o_;
  PrntRTF::TPrintRTF* renderer_ = nullptr;
  std::string file_;
  bool toFile_ = false, toClipboard_ = false;
};

}  // namespace Print
