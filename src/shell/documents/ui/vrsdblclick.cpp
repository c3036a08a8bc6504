// The double click in a document window's box: a click on an entry's reference opens the
// verse's note (or the editor on a new one); a click on a word looks it up as a definition.
#include <QtCore/QPointer>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/startup/leastforms.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/documents/mdictl.h"
#include "foundation/ui/mbcntrl_box.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"

namespace {

constexpr TNoteType kTopic = 2, kNotes = 4, kBible = 5;
constexpr int kMsgNoDefinition = 76;
const std::string kReferenceLead = "\\li360\\fi-360 ";

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// 1-based position of the n-th blank-separated token of text, 0 when there is none.
std::size_t TokenPosition(const std::string& text, int n) {
  std::size_t i = 0;
  for (int t = 1;; ++t) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return 0;
    if (t == n) return i + 1;
    while (i < text.size() && text[i] != ' ') ++i;
  }
}

TNotePtr ModuleDefault(TNoteType noteType) { return gBibleCtl ? gBibleCtl->GetModuleDefault(noteType) : -1; }

// The click on an entry's reference: the search hit's context, or the verse's note in the
// default notes module (the editor on a new note when it has none and can be edited).
void ReferenceClick(TMdiChild& c) {
  if (c.f.FormId == ctSCH) {
    PopMenuClick(c, "PopMenuContext", nullptr);
    return;
  }
  const TInt verse = c.CurrentVerse();
  const TNotePtr notes = ModuleDefault(kNotes);
  TNoteType textType = 12;
  TNotePtr textPtr = -1;
  const bool hasNote = notes >= 0 && NoteMTst(kNotes, notes, verse);
  if (hasNote || !FindTextModuleForBinaryModule(kNotes, notes, textType, textPtr))
    ChildWindows().TB_Note(c.f.NoteLang, kNotes, notes, verse, "", false);
  else
    ChildWindows().TB_Edit(0, textType, textPtr, verse, "");
}

}  // namespace

void TMdiChild::TxtBoxDblClick() {
  SetAudioInterruptFlg();
  HideAllFloatingWindows();
  if (f.FormId == ctNTS) {
    if (ChildDisplays().DispNote_TxtBoxDblClick && ChildDisplays().DispNote_TxtBoxDblClick(*this)) return;
    Vrs_DblClick();
    return;
  }
  if (f.FormId <= ctVSN) Vrs_DblClick();
}

void TMdiChild::Vrs_DblClick() {
  QPointer<TMdiChild> guard(this);
  // 1. The paragraph and the caret's position in it (1-based).
  std::string text;
  TInt position = 0;
  if (MWPBox->plainMode()) {
    int column = 0;
    MemoGetPar(*MWPBox, static_cast<int>(f.MwpCntrl.CaretPos), column, text);
    position = column;
  } else {
    MWPBox_MGetPar(f.MwpCntrl, 0, text, position);
  }
  const std::size_t lead = std::min(text.find_first_not_of(' '), text.size());
  text.erase(0, lead);
  position -= static_cast<TInt>(lead);
  const bool paragraphMode = Item("PopMenuParagraphMode")->isChecked();
  const bool referenceLine = text.compare(0, kReferenceLead.size(), kReferenceLead) == 0;
  text = TrimBlanks(text);

  // 2. A click on the entry's reference.
  if (((!paragraphMode && referenceLine) || f.FormId == ctSCH) || (paragraphMode && f.FormId == ctVSN)) {
    std::string line = text;
    while (!line.empty() && line[0] == '\\') {
      const std::size_t blank = line.find(' ');
      const std::size_t cut = blank == std::string::npos ? line.size() : blank + 1;
      line.erase(0, cut);
      position -= static_cast<TInt>(cut);
    }
    std::replace(line.begin(), line.end(), '\\', ' ');
    const bool secondToken = f.FormId == ctXRF || (f.FormId == ctSCH && (f.NoteType == kNotes || f.NoteType == kBible));
    const int n = secondToken ? 2 : 1;
    const std::string token = Tools::Token(line, n);
    const std::size_t at = TokenPosition(line, n);
    if (!token.empty() && at > 0 && static_cast<TInt>(at + token.size() + 2) >= position) {
      ReferenceClick(*this);
      return;
    }
  }

  // 3. The word under the click.
  std::string word = MWPBox->selLength() > 0 ? TrimBlanks(MWPBox->selText()) : std::string();
  char before = 0;
  {
    const QString model = MWPBox->modelText();
    const int start = MWPBox->selStart();
    if (start > 0 && start <= model.size()) {
      const QChar ch = model[start - 1];
      before = ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '\0';
    }
  }
  const TNotePtr topics = ModuleDefault(kTopic);
  if (gBibleCtl && topics >= 0 && !word.empty()) {
    std::uint8_t translate = 0;
    if (gBibleCtl->FindModuleType(kTopic, topics)) translate = gBibleCtl->GetModuleFontTranslate();
    gBibleCtl->EndAccess();
    if (translate == 1 || translate == 3) {
      std::string mapped;
      WinMapStr(kTopic, topics, word, mapped, translate == 1 ? 4 : 2);
      word = mapped;
    }
  }
  if (!(AllDigits(word) && (before == '(' || before == '<'))) {
    if (ChildDisplays().DispNote_TxtBoxDblClick && ChildDisplays().DispNote_TxtBoxDblClick(*this)) return;
    if (!guard) return;
  }

  // 4. The word as a definition link. The window's own module is no lexicon: the link's
  // module stays open, so the lexicon is the default of its type (as in the floating window).
  Tht link;
  if (!HTPARSE("see definition " + word, link, f.NoteType, -1, -1)) return;
  if (link.NotePtr == -1) link.NotePtr = ModuleDefault(link.NoteType);
  // A lexicon that lacks the number says so, rather than opening an empty entry.
  if ((link.NoteType == 0 || link.NoteType == 1) && gBibleCtl && gBibleCtl->FindModuleType(link.NoteType, link.NotePtr)) {
    const std::string lexicon = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    TVerseStringList entry;
    if (!NoteRead(link.NoteType, link.NotePtr, link.NoteNmbr, entry)) {
      std::string shown;
      ErrMsgRtn(kMsgNoDefinition, std::string(link.NoteType == 1 ? "0" : "") + std::to_string(link.NoteNmbr) + " (" +
                                      lexicon + ")",
                shown);
      return;
    }
  } else if (gBibleCtl) {
    gBibleCtl->EndAccess();
  }
  TMdiChild* reuse = nullptr;
  const bool reusable = MdiForm && (MdiForm->f.WindowMode == 5 || !MdiForm->f.NewWindowFlg);
  if (reusable && link.NoteType < 16 && ChildDisplays().DispNote_FormLoad &&
      FindChild(ctNTS, ctNTS, static_cast<std::uint16_t>(1u << link.NoteType), reuse) && reuse) {
    QPointer<TMdiChild> note(reuse);
    if (ChildDisplays().DispNote_PushItem) ChildDisplays().DispNote_PushItem(*reuse);
    if (!note) return;
    note->f.NoteLang = link.NoteLang;
    note->f.NoteType = link.NoteType;
    note->f.NotePtr = link.NotePtr;
    note->f.NoteNmbr = link.NoteNmbr;
    note->f.NoteLine = 0;
    ChildDisplays().DispNote_FormLoad(*note);
    if (!note) return;
    note->ShowTabs();
    MWPBox_MSetFocus(note, *note->MWPBox);
    return;
  }
  ChildWindows().TB_Note(link.NoteLang, link.NoteType, link.NotePtr, link.NoteNmbr, f.PositionText, false);
}
