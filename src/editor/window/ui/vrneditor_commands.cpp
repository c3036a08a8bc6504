// The editor's command groups, their labels and sub-commands, and the pop-up menu PopEdit.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "editor/editorshell.h"
#include "editor/text/tables.h"
#include "editor/window/ui/vrneditor.h"
#include "engine/catalogue/biblectl.h"
#include "engine/notes/editload.h"
#include "engine/notes/stringlist.h"
#include "engine/text/callayer.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/messages/mbcntrl.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"

namespace {

constexpr int kMsgPopEdit = 288, kMsgClearData = 294, kMsgFileExists = 300, kMsgSaveFailed = 121;
constexpr int kHelpEditor = 15;
constexpr int kHistoryFile = 6, kHistorySearch = 7, kHistoryReplace = 8, kHistoryGoTo = 0, kHistoryNone = 26;
constexpr int kPromptGap = 50, kPromptHeight = 22;

// The FontStyle group's codes, by sub-command; from 5 on they go around the selection.
constexpr const char* kCodes[17] = {"\\+", "\\=", "\\-", "\\&", "\\break", "\\~", "\\^", "\\;", "\\\\",
                                    "\\%", "\\_", "\\\\\\$", "\\\\\\!", "\\@", "\\$", "\\!", "!!"};

// The pop-up entries: group and sub-command they run (-1: a sub-menu, the Save of every
// workspace, help), and their short cuts.
struct TPopEntry {
  const char* name;
  int group, sub;
  QKeyCombination keys;
};
constexpr int kSubMenu = -2, kSaveAll = -3, kHelp = -4;
const TPopEntry kPopEntries[38] = {
    {"PopEditFormat", kGroupText, 2, Qt::CTRL | Qt::Key_F},
    {"PopEditAutoFormat", kGroupStyle, 0, Qt::CTRL | Qt::Key_Q},
    {"PopEditCheck", kGroupCheck, 0, Qt::CTRL | Qt::Key_K},
    {"PopEditSpellCheck", kGroupCheck, 1, Qt::CTRL | Qt::Key_L},
    {"PopEditInsertFontCode", kSubMenu, 0, {}},
    {"PopEditNormal", kGroupFontStyle, 0, {}},
    {"PopEditPoetry", kGroupFontStyle, 1, {}},
    {"PopEditTabular", kGroupFontStyle, 2, {}},
    {"PopEditGreek", kGroupFontStyle, 5, Qt::CTRL | Qt::Key_0},
    {"PopEditHebrew", kGroupFontStyle, 6, Qt::CTRL | Qt::Key_1},
    {"PopEditLatin", kGroupFontStyle, 7, Qt::CTRL | Qt::Key_2},
    {"PopEditBold", kGroupFontStyle, 8, Qt::CTRL | Qt::Key_3},
    {"PopEditUnderline", kGroupFontStyle, 9, Qt::CTRL | Qt::Key_4},
    {"PopEditBoldUnderline", kGroupFontStyle, 10, Qt::CTRL | Qt::Key_5},
    {"PopEditItalics", kGroupFontStyle, 13, Qt::CTRL | Qt::Key_6},
    {"PopEditLargeFont", kGroupFontStyle, 14, Qt::CTRL | Qt::Key_7},
    {"PopEditSmallFont", kGroupFontStyle, 15, Qt::CTRL | Qt::Key_8},
    {"PopEditBoldSmallFont", kGroupFontStyle, 12, Qt::SHIFT | Qt::CTRL | Qt::Key_4},
    {"PopEditBoldLargeFont", kGroupFontStyle, 11, Qt::ALT | Qt::CTRL | Qt::Key_4},
    {"PopEditInvalidToken", kGroupFontStyle, 16, Qt::CTRL | Qt::Key_9},
    {"PopEditForceNewLine", kGroupFontStyle, 3, {}},
    {"PopEditControlBreak", kGroupFontStyle, 4, {}},
    {"PopEditStyle", kSubMenu, 0, {}},
    {"PopEditNormalParagraph", kGroupStyle, 2, {}},
    {"PopEditHangingIndent", kGroupStyle, 3, {}},
    {"PopEditBlockParagraph", kGroupStyle, 4, {}},
    {"PopEditView", kGroupStyle, 1, Qt::CTRL | Qt::Key_H},
    {"PopEditCopy", kGroupClipboard, 1, Qt::CTRL | Qt::Key_C},
    {"PopEditCut", kGroupClipboard, 2, Qt::CTRL | Qt::Key_X},
    {"PopEditPaste", kGroupClipboard, 3, Qt::CTRL | Qt::Key_V},
    {"PopEditSelectAll", kGroupClipboard, 0, Qt::CTRL | Qt::Key_A},
    {"PopEditClearWorkspace", kGroupFile, 4, {}},
    {"PopEditOpenWorkspace", kGroupFile, 6, {}},
    {"PopEditCloseWorkspace", kGroupFile, 7, {}},
    {"PopEditSave", kSaveAll, 0, Qt::CTRL | Qt::Key_S},
    {"PopEditSaveExit", kGroupQuit, 1, Qt::CTRL | Qt::Key_Z},
    {"PopEditExit", kGroupQuit, 0, Qt::CTRL | Qt::Key_Y},
    {"PopEditHelp", kHelp, 0, {}},
};
constexpr int kEntryInsertFontCode = 4, kEntryStyle = 22, kEntryView = 26, kEntryCloseWorkspace = 33,
              kEntrySpellCheck = 3, kEntryAutoFormat = 1, kEntryCheck = 2;

bool IsCodeEntry(int i) { return i >= 8 && i <= 19; }

std::string PathWithoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace

// ---- groups ---------------------------------------------------------------------------------

void TVrnEditor::ActionFunctionKey(int group) {
  if (CommandActive || group < 0 || group >= kGroupCount) return;
  if (TabIndex >= 0) {
    FormMemoBoxClick();
    WS.SelLength = MwpBox->selLength();
    StoreWorkingCopy();
  }
  CommandActive = true;
  CommandGroup = group;
  ShowFunctionKeys(false);
  LoadLabels(group);
  SetLabelStates(group);
  Labels[0]->setFocus();
}

void TVrnEditor::LoadLabels(int group) {
  std::vector<std::string> parameters;
  if (group == kGroupSearch) parameters = {SearchText, ReplaceText};
  if (group == kGroupText) parameters = {std::to_string(EditorShell::shell().RightMargin())};
  if (group == kGroupCursor) parameters = {SearchText};
  Group = ParseGroupText(GroupTexts[static_cast<std::size_t>(group)], parameters);
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    TCommandLabel* l = Labels[i];
    QFont f = l->font();
    f.setBold(i == 0);
    l->setFont(f);
    if (i < Group.Labels.size()) {
      l->setText(PlainText(Group.Labels[i].Text));
      l->Tag = Group.Labels[i].Tag();
    } else {
      l->setText(QString());
      l->Tag = 0;
      l->hide();
    }
  }
  PositionLabels();
}

void TVrnEditor::PositionLabels() {
  const int w = ToolBar->width();
  const int count = static_cast<int>(Group.Labels.size());
  if (count == 0) return;
  TCommandLabel* title = Labels[0];
  title->resize(title->sizeHint());
  title->move(2, 2);
  for (int row = 0; row < 2; ++row) {
    std::vector<TCommandLabel*> shown;
    int total = 0;
    for (int i = 1; i < count; ++i) {
      if (Group.Labels[static_cast<std::size_t>(i)].Row != row) continue;
      TCommandLabel* l = Labels[static_cast<std::size_t>(i)];
      l->resize(l->sizeHint());
      total += l->width();
      shown.push_back(l);
    }
    // The first row's labels share what the title leaves.
    const int left = row == 0 ? title->width() + 4 : 0;
    const int gap = std::max((w - left - total) / (static_cast<int>(shown.size()) + 1), 4);
    int x = left + gap;
    for (TCommandLabel* l : shown) {
      l->move(x, 2 + row * kPromptHeight);
      x += l->width() + gap;
    }
  }
  for (int i = 0; i < count; ++i) {
    Labels[static_cast<std::size_t>(i)]->setEnabled(true);
    Labels[static_cast<std::size_t>(i)]->show();
  }
}

void TVrnEditor::SetLabelStates(int group) {
  auto label = [this](int i) -> TCommandLabel* {
    return i < static_cast<int>(Group.Labels.size()) ? Labels[static_cast<std::size_t>(i)] : nullptr;
  };
  auto enable = [&](int i, bool on) {
    if (TCommandLabel* l = label(i)) l->setEnabled(on);
  };
  auto bold = [&](int i, bool on) {
    if (TCommandLabel* l = label(i)) {
      QFont f = l->font();
      f.setBold(on);
      l->setFont(f);
      l->resize(l->sizeHint());
    }
  };
  const bool selected = MwpBox->selLength() > 0;
  switch (group) {
    case kGroupFile: enable(8, TabCount() > 1); break;
    case kGroupCut:
      TakeMarkRect();
      bold(2, gCutMode == 2);
      bold(3, gCutMode == 1);
      bold(4, gCutMode == 0);
      enable(8, gCutMode != 0);
      enable(9, gCutMode != 0);
      break;
    case kGroupFontStyle:
      for (int i = 6; i < static_cast<int>(Group.Labels.size()); ++i) enable(i, selected);
      break;
    case kGroupStyle:
      for (int i = 3; i <= 5; ++i) enable(i, selected);
      break;
    case kGroupText: bold(4, EditorShell::shell().WrapEditorText()); break;
    default: break;
  }
}

void TVrnEditor::TakeMarkRect() {
  const int length = MwpBox->selLength();
  if (length < 0) return;
  const TStringList boxLines = SplitText(MwpBox->text());
  const int start = MwpBox->selStart();
  int column = 1, row = 0, lastColumn = 1, lastRow = 0;
  MapSelStart2ColumnRow(boxLines, start, column, row);
  MapSelStart2ColumnRow(boxLines, start + std::max(length - 1, 0), lastColumn, lastRow);
  MarkRect.FirstRow = WS.WindowFirstLine + row;
  MarkRect.FirstColumn = column;
  MarkRect.LastRow = WS.WindowFirstLine + lastRow;
  MarkRect.Width = lastColumn - column + 1;
}

void TVrnEditor::ShowFunctionKeys(bool show) {
  EditorShell::TShell& s = EditorShell::shell();
  for (QPushButton* b : CmdButtons) {
    b->setVisible(show);
    b->setEnabled(show);
  }
  for (TCommandLabel* l : Labels) {
    l->setVisible(!show && l->Tag != 0);
    l->setEnabled(!show);
  }
  const bool wasDelete = CommandActive && CommandGroup == kGroupDelete;
  CommandActive = !show;
  GroupHeld = false;
  const bool deleteOpen = !show && CommandGroup == kGroupDelete;
  if (deleteOpen || wasDelete) {
    s.EnableMnuItems(!deleteOpen);
    Actions[14]->setEnabled(!deleteOpen);
  }
  InputTextLab->hide();
  InputText->hide();
  CmdBrowse->hide();
  if (show) {
    if (CommandGroup == kGroupCut) MwpBox->setSelLength(0);
    if (ViewWindow->isHidden()) MwpBox->SetFocus();
  }
  if (s.IconMode()) FormResize();
}

void TVrnEditor::Label00Click(TCommandLabel* label) {
  for (std::size_t i = 0; i < Group.Labels.size() && i < Labels.size(); ++i) {
    if (Labels[i] != label) continue;
    const int position = Group.Labels[i].KeyPosition;
    if (position < 0 || position >= static_cast<int>(Group.KeyCodes.size())) return;
    ByClick = true;
    FormKeyDown(Group.KeyCodes[static_cast<std::size_t>(position)], Qt::NoModifier, false, false);
    ByClick = false;
    return;
  }
}

std::string TVrnEditor::ProcessInputText(int historyKind, const std::string& prompt, const std::string& defaultText) {
  PromptCancelled = false;
  // The prompt's own form takes the focus and the keys: the group stays for its answer.
  GroupHeld = false;
  for (std::size_t i = 1; i < Labels.size(); ++i) Labels[i]->hide();
  InputText->clear();
  if (historyKind != kHistoryNone)
    for (const std::string& h : EditorShell::shell().History(historyKind)) InputText->addItem(PlainText(h));
  InputText->setEditText(PlainText(defaultText));
  InputTextLab->setText(PlainText(prompt));
  InputTextLab->adjustSize();
  const int x = Labels[0]->x() + Labels[0]->width() + kPromptGap;
  InputTextLab->move(x, 2);
  const int comboLeft = x + InputTextLab->width() + kPromptGap;
  int right = ToolBar->width() - kPromptGap;
  if (historyKind == kHistoryFile) {
    CmdBrowse->setGeometry(ToolBar->width() - kPromptGap + 4, 2, kPromptGap - 8, kPromptHeight);
    CmdBrowse->show();
  }
  InputText->setGeometry(comboLeft, 1, std::max(right - comboLeft, 60), kPromptHeight);
  InputTextLab->show();
  InputText->show();
  QPointer<TVrnEditor> guard(this);
  // The command's update bracket holds the window's drawing: the prompt is drawn before the
  // editor waits for its answer.
  const bool held = UpdateCount > 0;
  if (held) UpdateEndView();
  ToolBar->repaint();
  const std::string answer = EditorShell::shell().GetTextData(InputText, historyKind == kHistoryFile);
  if (guard && held) UpdateBeginView();
  // The editor went while the input was shown: the command is given up.
  if (!guard || gEditorForm != this) {
    PromptCancelled = true;
    return defaultText;
  }
  InputTextLab->hide();
  InputText->hide();
  CmdBrowse->hide();
  for (std::size_t i = 1; i < Group.Labels.size() && i < Labels.size(); ++i) Labels[i]->show();
  if (answer == std::string(1, '\x1B')) {
    PromptCancelled = true;
    return defaultText;
  }
  // The find and replace texts are matched against the text's own bytes: taken strictly in its
  // code page, a character it lacks said and the command given up, never matched as "?".
  if (historyKind == kHistorySearch || historyKind == kHistoryReplace) {
    std::string strict;
    if (!TypedBoxText(InputText->currentText().toStdString(), MwpBox->codePage(), "", strict)) {
      PromptCancelled = true;
      return defaultText;
    }
    EditorShell::shell().KeyPush(strict, historyKind);
    return strict;
  }
  EditorShell::shell().KeyPush(answer, historyKind);
  return answer;
}

void TVrnEditor::ActionExecuteFunction(int n) {
  QPointer<TVrnEditor> guard(this);
  {
    TUpdate update(*this);
    switch (CommandGroup) {
      case kGroupFile: RunFile(n); break;
      case kGroupModule: RunModule(n); break;
      case kGroupSearch: RunSearch(n); break;
      case kGroupPrint:
        if (n == 0) {
          WorkSpaceSave();
          EditorOperations().Edit_FormPrint(WS);
        }
        break;
      case kGroupCut: RunCut(n); return;
      case kGroupPaste: break;
      case kGroupFontStyle: RunFontStyle(n); break;
      case kGroupStyle: RunStyle(n); break;
      case kGroupText: RunText(n); break;
      case kGroupQuit: RunQuit(n); break;
      case kGroupClipboard: RunClipboard(n); break;
      case kGroupCheck: RunCheck(n); break;
      case kGroupCursor: RunCursor(n); break;
      case kGroupDelete: RunDelete(n); break;
      default: break;
    }
    if (!guard || gEditorForm != this) return;
  }
  if (guard && gEditorForm == this && !(CommandGroup == kGroupCut && CommandActive)) ShowFunctionKeys(true);
}

// ---- File -----------------------------------------------------------------------------------

namespace {

// The open or save dialog with a start name; empty when cancelled.
std::string RunFileDialog(QWidget* owner, QPointer<QFileDialog>& dialog, bool save, const std::string& start) {
  if (!dialog) {
    dialog = new QFileDialog(owner);
    dialog->setObjectName(save ? "SaveDialog" : "OpenDialog");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter("(*.Txt) (*.Txt);;(*.*) (*)");
  }
  const std::string folder = EditorShell::shell().DefaultDirectory();
  if (!folder.empty()) dialog->setDirectory(QString::fromStdString(folder));
  if (!start.empty()) dialog->selectFile(QString::fromStdString(start));
  if (plat::modalRunner()->Run(*dialog) != QDialog::Accepted) return {};
  const QStringList files = dialog->selectedFiles();
  return files.isEmpty() ? std::string() : files.front().toStdString();
}

}  // namespace

std::string TVrnEditor::AskSaveName() {
  const std::string name = RunFileDialog(this, SaveDialog, true, "");
  if (name.empty()) return {};
  const std::string valid = CreateValidFileName(name);
  EditorShell::shell().KeyPush(valid, kHistoryFile);
  return valid;
}

void TVrnEditor::RunFile(int n) {
  EditorShell::TShell& s = EditorShell::shell();
  const std::string title = Group.Labels.empty() ? std::string("File:") : Group.Labels[0].Text;
  const std::string prompt = title.substr(0, title.size() > 0 ? title.size() - 1 : 0) + "?";
  auto askOpen = [&]() -> std::string {
    std::string name = VBTrim(ProcessInputText(kHistoryFile, prompt, ""));
    if (PromptCancelled) return {};
    if (name.empty() || !File_Exists(name)) {
      name = RunFileDialog(this, OpenDialog, false, name);
      if (!name.empty()) s.KeyPush(name, kHistoryFile);
    }
    return name;
  };
  auto askSave = [&]() -> std::string {
    std::string name = VBTrim(ProcessInputText(kHistoryFile, prompt, ""));
    if (PromptCancelled) return {};
    if (name.empty()) {
      name = RunFileDialog(this, SaveDialog, true, "");
      if (name.empty()) return {};
      name = CreateValidFileName(name);
    }
    s.KeyPush(name, kHistoryFile);
    return name;
  };
  auto loadFile = [&](const std::string& name, TStringList& into, std::string& encoding) {
    TVerseStringList loaded;
    Edit_FormLoadTextFile(loaded, name, true, 12, -1, -1, WS.FontTranslate);
    into = loaded.Strings();
    DecodeTextFile(into, TextFileCodePage(), encoding);
  };
  if (n == 6) {
    WorkSpaceOpen();
    Edit_Title(WS);
    WorkSpaceRefresh();
    return;
  }
  if (TabIndex < 0) return;
  WorkSpaceSave();
  switch (n) {
    case 0: {
      if (!FormClear()) return;
      WS.SavedText.clear();
      const std::string name = askOpen();
      if (!name.empty() && File_Exists(name)) {
        WS.IsTextFile = 1;
        WS.FileName = name;
        loadFile(name, Lines(), WS.Encoding);
        WS.TopLine = 0;
        WS.CaretOffset = 0;
        WS.SavedText = DocumentText(Lines());
      }
      break;
    }
    case 1:
      if (WS.ReadOnly != 0) break;
      WS.SavedText.clear();
      if (EditorOperations().Edit_FormSave(WS)) WS.SavedText = DocumentText(Lines());
      break;
    case 2: {
      if (WS.ReadOnly != 0) break;
      const std::string name = askSave();
      if (name.empty()) break;
      if (File_Exists(name)) {
        if (!QueryMessage(kMsgFileExists, " " + name, 0)) break;
        // The old file stays beside the new one; the new one replaces it whole or not at all.
        FileCopy(name, PathWithoutExtension(name) + ".Bak");
      }
      TStringList copy = Lines();
      ConvertTablesToInternalFormat(copy);
      EncodeTextFile(copy, WS.Encoding, TextFileCodePage());
      if (SaveToFile(copy, name, false)) {
        WS.SavedText = DocumentText(Lines());
        if (WS.FileName.empty()) {
          WS.IsTextFile = 1;
          WS.FileName = name;
        }
      } else {
        std::string shown;
        ErrMsgRtn(kMsgSaveFailed, name, shown);
      }
      break;
    }
    case 3: {
      const std::string name = askOpen();
      if (name.empty() || !File_Exists(name)) break;
      TStringList inserted;
      std::string insertedEncoding;
      loadFile(name, inserted, insertedEncoding);
      if (Lines().empty()) {
        Lines() = inserted;
        WS.TopLine = 0;
        WS.CaretOffset = 0;
      } else {
        int row = WS.CaretRow;
        if (WS.CaretColumn > 1) ++row;
        row = std::clamp(row, 0, LineCount());
        Lines().insert(Lines().begin() + row, inserted.begin(), inserted.end());
        WS.CaretOffset = LineOffset(Lines(), row);
        WS.TopLine = row;
      }
      if (WS.FileName.empty() && WS.IsTextFile == 1) WS.FileName = name;
      WS.ForceReload = 1;
      break;
    }
    case 4:
      if (!Lines().empty() && QueryMessage(kMsgClearData, "", 0)) {
        Lines().clear();
        WS.SavedText.clear();
        WS.CaretOffset = 0;
        WS.TopLine = 0;
        if (WS.IsTextFile == 1) WS.FileName.clear();
        WS.ForceReload = 1;
      }
      break;
    case 5: {
      const std::string name = askSave();
      if (name.empty()) break;
      WS.IsTextFile = 1;
      WS.FileName = name;
      break;
    }
    case 7: {
      QPointer<TVrnEditor> guard(this);
      if (!EditorOperations().Edit_FormClose(WS, true, TabCount() == 1) || !guard) break;
      WorkSpaceClose();
      if (WorkSpaces.empty()) {
        EditorEnd();
        return;
      }
      break;
    }
    default: return;
  }
  if (gEditorForm != this || TabIndex < 0) return;
  Edit_Title(WS);
  WorkSpaceRefresh();
}

// ---- Module ---------------------------------------------------------------------------------

void TVrnEditor::RunModule(int n) {
  EditorShell::TShell& s = EditorShell::shell();
  if (TabIndex < 0) return;
  WorkSpaceSave();
  const bool empty = Lines().empty();
  auto mark = [&](int kind) { WS.IsTextFile = kind == 2 ? 1 : 0; };
  auto command = [&](int kind, const void* sender) {
    StoreWorkingCopy();
    if (kind == 0)
      s.EditNoteClick(sender);
    else if (kind == 1)
      s.EditModuleClick(sender);
    else
      s.EditTextFileClick(sender);
  };
  switch (n) {
    case 0: s.SaveAsNote(Sender(), Lines()); break;
    case 1: s.SaveAsModuleEntry(Sender(), Lines()); break;
    case 2:
    case 3:
    case 4:
      mark(n - 2);
      command(n - 2, empty ? Sender() : nullptr);
      break;
    case 5:
    case 6:
    case 7:
      if (empty) mark(n - 5);
      command(n - 5, n == 5 ? nullptr : Sender());
      break;
    default: break;
  }
}

// ---- Search ---------------------------------------------------------------------------------

bool TVrnEditor::FindInDocument(bool next) {
  MwpBox->SetFocus();
  WorkSpaceSave();
  const bool found = next ? EditorOperations().Edit_FormSearchNext(WS, SearchText)
                          : EditorOperations().Edit_FormSearchPrevious(WS, SearchText);
  if (found) {
    CaretFromOffset();
    WS.TopLine = next ? std::max(WS.CaretRow - VisibleLines + 2, 0) : std::max(WS.CaretRow - 1, 0);
  }
  WorkSpaceRefresh();
  return found;
}

void TVrnEditor::RunSearch(int n) {
  EditorShell::TShell& s = EditorShell::shell();
  if (TabIndex < 0) return;
  auto labelText = [this](int i) {
    return i < static_cast<int>(Group.Labels.size()) ? Group.Labels[static_cast<std::size_t>(i)].Text : std::string();
  };
  auto setLabel = [this](int i, const std::string& text) {
    if (i >= static_cast<int>(Group.Labels.size())) return;
    Group.Labels[static_cast<std::size_t>(i)].Text = QuotedLabel(Group.Labels[static_cast<std::size_t>(i)].Text, text);
    Labels[static_cast<std::size_t>(i)]->setText(PlainText(Group.Labels[static_cast<std::size_t>(i)].Text));
  };
  switch (n) {
    case 0:
      WorkSpaceSave();
      EditorOperations().Edit_FormSearchCount(WS, SearchText);
      break;
    case 1:
      WorkSpaceSave();
      if (EditorOperations().Edit_FormSearchFix(WS, SearchText, ReplaceText)) {
        WS.ForceReload = 1;
        WorkSpaceRefresh();
      }
      break;
    case 2:
      WorkSpaceSave();
      if (EditorOperations().Edit_FormSearchGlobal(WS, SearchText, ReplaceText)) {
        WS.ForceReload = 1;
        WorkSpaceRefresh();
      }
      break;
    case 3: {
      std::string word;
      MemoGetWord(SplitText(MwpBox->text()), MwpBox->selStart(), MwpBox->selLength(), word);
      const std::string answer = ProcessInputText(kHistorySearch, FirstLabelWord(labelText(6)) + "?", word);
      if (!PromptCancelled) {
        SearchText = answer;
        s.SetSearchText(answer);
        setLabel(1, answer);
      }
      break;
    }
    case 4: {
      const std::string answer = ProcessInputText(kHistoryReplace, FirstLabelWord(labelText(7)) + "?", ReplaceText);
      if (!PromptCancelled) {
        ReplaceText = answer;
        s.SetReplaceText(answer);
        setLabel(2, answer);
      }
      break;
    }
    case 5:
    case 6:
      ShowFunctionKeys(true);
      FindInDocument(n == 6);
      break;
    default: break;
  }
}

// ---- Cut and Paste --------------------------------------------------------------------------

void TVrnEditor::RunCut(int n) {
  if (TabIndex < 0) return;
  WorkSpaceSave();
  const bool modeSwitch = n >= 0 && n <= 2;
  if (!modeSwitch && WS.SelLength <= 0 && CutBuffer.empty() && gCutMode != 1) {
    ShowFunctionKeys(true);
    return;
  }
  WS.MarkStart = WS.CaretOffset;
  WS.MarkLength = std::max(WS.SelLength, 1);
  TEditorOperations& ops = EditorOperations();
  switch (n) {
    case 0:
    case 1:
    case 2:
      gCutMode = 2 - n;
      SetLabelStates(kGroupCut);
      return;  // the group stays open
    case 3: ops.Edit_FormCutText(WS.MarkStart, WS.MarkLength, gCutMode, MarkRect, Lines(), CutBuffer); break;
    case 4:
      ops.Edit_FormDeleteText(WS.MarkStart, WS.MarkLength, gCutMode, MarkRect, Lines());
      WS.MarkLength = -1;
      WS.ForceReload = 1;
      break;
    case 5:
      ops.Edit_FormMoveText(WS.MarkStart, WS.MarkLength, gCutMode, MarkRect, Lines(), CutBuffer);
      WS.MarkLength = -1;
      WS.ForceReload = 1;
      break;
    case 6:
    case 7: {
      const int start = MwpBox->selStart(), length = MwpBox->selLength();
      WS.ForceReload = 1;
      if (ops.Edit_FormShiftText(gCutMode, MarkRect, Lines(), n == 7)) {
        StoreWorkingCopy();
        WorkSpaceRefresh();
        Labels[0]->setFocus();
        // The selection follows the block, so the group stays open for the next shift.
        MwpBox->setSelection(std::max(start + (n == 7 ? 1 : -1), 0), length);
        return;
      }
      break;
    }
    default: break;
  }
  StoreWorkingCopy();
  WorkSpaceRefresh();
  ShowFunctionKeys(true);
}

void TVrnEditor::PasteBlock() {
  if (TabIndex < 0 || CutBuffer.empty()) return;
  TUpdate update(*this);
  WorkSpaceSave();
  EditorOperations().Edit_FormPaste(WS.CaretOffset, InsertMode, gCutMode, MarkRect, Lines(), CutBuffer);
  WS.ForceReload = 1;
  WorkSpaceRefresh();
}

// ---- FontStyle and Style --------------------------------------------------------------------

void TVrnEditor::RunFontStyle(int n) {
  if (TabIndex < 0 || n < 0 || n > 16) return;
  if (TimerMode == 3) {
    FormTimer->stop();
    TimerMode = 0;
  }
  WorkSpaceSave();
  EditorOperations().Edit_FormatInsertCode(WS, kCodes[n], n >= 5);
  WS.SelLength = 0;
  WS.ForceReload = 1;
  WorkSpaceRefresh();
}

void TVrnEditor::RunStyle(int n) {
  if (TabIndex < 0) return;
  WorkSpaceSave();
  ShowFunctionKeys(true);
  TEditorOperations& ops = EditorOperations();
  switch (n) {
    case 0: {
      std::string abbreviation;
      std::uint8_t code = 0;
      TInt index = -1;
      if (gBibleCtl && gBibleCtl->FindModuleType(WS.NoteType, WS.NotePtr)) {
        abbreviation = gBibleCtl->GetModuleAbr();
        code = gBibleCtl->GetModuleCode() & 0x7F;
        index = gBibleCtl->GetModuleNoteIndex() & 0x7F;
        gBibleCtl->EndAccess();
      }
      WS.GotoLine = abbreviation == "_ThemeIndex" || abbreviation == "_Themes" ? 0 : WS.CaretRow;
      if (code == 8 && WS.NoteNumber == index) {
        RunText(2);
        return;
      }
      ops.AutoFormatWeather(Lines());
      WS.ForceReload = 1;
      if (abbreviation == "_Interlinear") {
        ops.AutoFormatInterlinear(Lines(), WS.NoteNumber);
        WorkSpaceRefresh();
        return;
      }
      TStringList problems;
      if (ops.AutoFormat(WS, Lines(), problems)) WS.ForceReload = 1;
      WorkSpaceRefresh();
      if (problems.empty()) {
        const int caret = WS.CaretOffset;
        WS.CaretOffset = 0;
        ops.Edit_FormCheck(WS);
        // Nothing found: the check leaves the caret at the end of the text.
        if (WS.CaretOffset >= static_cast<int>(DocumentText(Lines()).size())) WS.CaretOffset = caret;
        WS.ForceReload = 1;
        WorkSpaceRefresh();
      } else {
        WorkSpaceOpen();
        Lines() = problems;
        WS.ForceReload = 1;
        WorkSpaceRefresh();
      }
      return;
    }
    case 1: WorkSpaceView(); return;
    case 2:
    case 3:
    case 4: {
      TakeMarkRect();
      ops.Edit_FormatParagraph(n, Lines(), MarkRect.FirstRow, MarkRect.LastRow);
      WS.ForceReload = 1;
      RunText(2);
      return;
    }
    default: break;
  }
}

// ---- Text -----------------------------------------------------------------------------------

void TVrnEditor::RunText(int n) {
  EditorShell::TShell& s = EditorShell::shell();
  if (TabIndex < 0) return;
  switch (n) {
    case 0: {
      const std::string label =
          Group.Labels.size() > 2 ? DeleteShortCutKey(Group.Labels[2].Text) : std::string("Margin Column");
      const std::string answer =
          ProcessInputText(kHistoryNone, label + "?", std::to_string(s.RightMargin()));
      std::int32_t column = s.RightMargin();
      if (!PromptCancelled && !ReadInt32(VBTrim(answer), column)) column = s.RightMargin();
      column = std::clamp(column, 20, 1000);
      s.SetRightMargin(column);
      Margin->move(MwpBox->x() + 2 + column * SpaceWidth, Margin->y());
      break;
    }
    case 1:
      s.SetShowRightMargin(!s.ShowRightMargin());
      Margin->setVisible(s.ShowRightMargin());
      break;
    case 2: {
      WorkSpaceSave();
      std::uint8_t mode = 2;
      EditorOperations().Edit_FormFmt(WS, Lines(), WS.CaretRow, mode, WS.AssociatedVersion, 0);
      WS.ForceReload = 1;
      if (!EditorOperations().Edit_DictionaryCheck(WS)) {
        SetCursorShape();
        WS.Changed = 1;
      }
      WorkSpaceRefresh();
      break;
    }
    case 3:
      s.SetWrapEditorText(!s.WrapEditorText());
      SetLabelStates(kGroupText);
      break;
    default: break;
  }
}

// ---- Quit -----------------------------------------------------------------------------------

void TVrnEditor::RunQuit(int n) {
  QPointer<TVrnEditor> guard(this);
  if (n != 0 && n != 1) return;
  if (TabIndex >= 0) WorkSpaceSave();
  bool refused = false;
  for (int tab = static_cast<int>(WorkSpaces.size()) - 1; tab >= 0 && guard; --tab) {
    if (tab != TabIndex) {
      SelectTab(tab);
      WorkSpaceChange(tab);
    }
    const bool last = WorkSpaces.size() == 1;
    if (n == 0) {
      // A refused close keeps SavedText: the next Exit asks again.
      if (!EditorOperations().Edit_FormClose(WS, true, last)) refused = true;
    } else {
      const std::string saved = WS.SavedText;
      WS.SavedText.clear();
      if (WS.ReadOnly == 0 && !EditorOperations().Edit_FormClose(WS, false, last)) {
        WS.SavedText = saved;
        StoreWorkingCopy();
        refused = true;
      }
    }
    if (!guard) return;
    if (refused) break;
    WorkSpaceClose();
  }
  // A save that failed may have tidied the lines: the box shows them again, so what is typed
  // next is merged into the document as it now is.
  if (guard && refused && gEditorForm == this && TabIndex >= 0) {
    WS.ForceReload = 1;
    WorkSpaceRefresh();
  }
  if (guard && WorkSpaces.empty()) EditorEnd();
}

// ---- Clipboard and Check --------------------------------------------------------------------

void TVrnEditor::RunClipboard(int n) {
  EditorShell::TShell& s = EditorShell::shell();
  switch (n) {
    case 0:
      MwpBox->selectAllText();
      WorkSpaceSave();
      break;
    case 1:
      if (MwpBox->selLength() > 0) s.ClipPutText(MwpBox->selText());
      break;
    case 2:
      if (MwpBox->selLength() > 0 && !MwpBox->isReadOnly()) {
        s.ClipPutText(MwpBox->selText());
        MwpBox->textCursor().removeSelectedText();
      }
      break;
    case 3: {
      std::string text;
      s.ClipGetText(text);
      const QString typed = FromCodePage(text);
      if (!MwpBox->isReadOnly() && !text.empty() && MwpBox->Accepts(typed)) MwpBox->insertPlainText(typed);
      break;
    }
    default: break;
  }
}

void TVrnEditor::RunCheck(int n) {
  if (TabIndex < 0) return;
  if (n == 0) {
    WorkSpaceSave();
    if (ByClick) WS.CaretOffset = 0;
    EditorOperations().Edit_FormCheck(WS);
    CaretFromOffset();
    WS.TopLine = std::max(WS.CaretRow - VisibleLines / 2, 0);
    WS.ForceReload = 1;
    WorkSpaceRefresh();
  } else if (n == 1 && gSpellAvailable()) {
    WorkSpaceSave();
    EditorOperations().SpellCheck(Lines(), WS.NoteType, WS.NotePtr);
    WS.ForceReload = 1;
    WorkSpaceRefresh();
  }
}

// ---- Cursor ---------------------------------------------------------------------------------

void TVrnEditor::RunCursor(int n) {
  if (TabIndex < 0) return;
  const std::string text = MwpBox->text();
  const int size = static_cast<int>(text.size());
  auto space = [&](int i) { return text[static_cast<std::size_t>(i)] == ' ' || text[static_cast<std::size_t>(i)] == '\r' || text[static_cast<std::size_t>(i)] == '\n'; };
  switch (n) {
    case 0:
    case 1: FindInDocument(n == 1); break;
    case 2: {
      int i = MwpBox->selStart();
      while (i > 0 && space(i - 1)) --i;
      while (i > 0 && !space(i - 1)) --i;
      MwpBox->setSelStart(i);
      FormMemoBoxClick();
      break;
    }
    case 3: {
      int i = MwpBox->selStart();
      while (i < size && !space(i)) ++i;
      while (i < size && space(i)) ++i;
      MwpBox->setSelStart(i);
      FormMemoBoxClick();
      break;
    }
    case 4: {
      const std::string label = Group.Labels.size() > 3 ? DeleteShortCutKey(Group.Labels[3].Text) : std::string("Go to Line");
      const std::string answer = ProcessInputText(kHistoryGoTo, label + "?", "");
      std::int32_t line = 0;
      if (!PromptCancelled && ReadInt32(VBTrim(answer), line) && line > 0) {
        WorkSpaceSave();
        line = std::min(line, std::max(LineCount(), 1));
        WS.CaretOffset = MapColumnRow2SelStart(Lines(), 1, line - 1);
        WS.SelLength = 0;
        WS.TopLine = std::max(line - VisibleLines / 2, 0);
        WorkSpaceRefresh();
      }
      break;
    }
    case 5:
    case 6: {
      const int count = static_cast<int>(WorkSpaces.size());
      if (count < 2) break;
      const int tab = (TabIndex + (n == 6 ? 1 : count - 1)) % count;
      SelectTab(tab);
      WorkSpaceChange(tab);
      break;
    }
    case 7:
      WorkSpaceSave();
      WS.CaretOffset = 0;
      WS.SelLength = 0;
      WS.TopLine = 0;
      WorkSpaceRefresh();
      break;
    case 8:
      WorkSpaceSave();
      WS.CaretOffset = static_cast<int>(LineOffset(Lines(), LineCount()));
      WS.SelLength = 0;
      WS.TopLine = std::max(LineCount() - VisibleLines, 0);
      WorkSpaceRefresh();
      break;
    default: break;
  }
}

// ---- Delete ---------------------------------------------------------------------------------

void TVrnEditor::RunDelete(int n) {
  if (TabIndex < 0 || MwpBox->isReadOnly()) return;
  const int row = BoxRow();
  const int column = BoxColumn();
  std::string line = MwpBox->Line(row);
  if (UndoRow != WS.WindowFirstLine + row && n != 4) {
    UndoRow = WS.WindowFirstLine + row;
    UndoText = line;
  }
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(column - 1, 0)), line.size());
  switch (n) {
    case 0: {
      std::size_t start = at, end = at;
      while (start > 0 && line[start - 1] != ' ') --start;
      while (end < line.size() && line[end] != ' ') ++end;
      if (end < line.size()) ++end;
      line.erase(start, end - start);
      ApplyBoxText(row, line, static_cast<int>(start) + 1);
      break;
    }
    case 1:
      line.erase(0, at);
      ApplyBoxText(row, line, 1);
      break;
    case 2:
      line.erase(at);
      ApplyBoxText(row, line, static_cast<int>(at) + 1);
      break;
    case 3: {
      MwpBox->deleteLine(row);
      MwpBox->setSelStart(MwpBox->lineIndex(std::min(row, std::max(MwpBox->lineCount() - 1, 0))));
      ForgetUndoLine();
      break;
    }
    case 4:
      if (UndoRow == WS.WindowFirstLine + row) ApplyBoxText(row, UndoText, column);
      break;
    default: break;
  }
  FormMemoBoxClick();
}

int TVrnEditor::BoxRow() const {
  int column = 1, row = 0;
  MapSelStart2ColumnRow(SplitText(MwpBox->text()), MwpBox->selStart(), column, row);
  return row;
}

int TVrnEditor::BoxColumn() const {
  int column = 1, row = 0;
  MapSelStart2ColumnRow(SplitText(MwpBox->text()), MwpBox->selStart(), column, row);
  return column;
}

void TVrnEditor::ApplyBoxText(int row, const std::string& text, int column) {
  if (row >= MwpBox->lineCount()) MwpBox->addLine("");
  MwpBox->setLine(row, text);
  MwpBox->setSelStart(MwpBox->lineIndex(row) + std::clamp(column - 1, 0, static_cast<int>(text.size())));
}

// ---- the pop-up menu ------------------------------------------------------------------------

void TVrnEditor::PopMenuSetup() {
  PopEdit->clear();
  std::string line;
  GetMessage(kMsgPopEdit, line);
  QMenu* codes = nullptr;
  QMenu* styles = nullptr;
  for (int i = 0; i < 38; ++i) {
    GetMessage(0, line);
    if (VBTrim(line).empty())
      SignalContinue("Editor:PopMenuSetup - Missing Edit Pop Menu Item " + std::to_string(i + 1));
    const TPopEntry& e = kPopEntries[i];
    QMenu* into = PopEdit;
    if (i >= 5 && i <= 21) into = codes;
    if (i >= 23 && i <= 25) into = styles;
    QAction* a = nullptr;
    if (e.group == kSubMenu) {
      QMenu* sub = into->addMenu(PlainText(line));
      sub->setObjectName(e.name);
      (i == kEntryInsertFontCode ? codes : styles) = sub;
      a = sub->menuAction();
    } else {
      a = into->addAction(PlainText(line));
      connect(a, &QAction::triggered, this, [this, i] { PopItemClick(i); });
    }
    a->setObjectName(e.name);
    a->setProperty("Tag", 256 + i);
    a->setProperty("HelpContext", kHelpEditor);
    if (e.keys != QKeyCombination()) a->setShortcut(QKeySequence(e.keys));
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setShortcutVisibleInContextMenu(true);
    PopItems[static_cast<std::size_t>(i)] = a;
  }
  CheckExcessMessageLines();
  for (int i = 0; i < 38; ++i) {
    QAction* a = PopItems[static_cast<std::size_t>(i)];
    if (a && a->isVisible() && !a->menu() && kPopEntries[i].group == kSubMenu)
      MessageBox(std::string("Missing OnClick Handler for ") + kPopEntries[i].name, kMsgError, kMsgStylePlain,
                 "PopEdit Menus");
  }
  connect(PopEdit, &QMenu::aboutToShow, this, [this] { PopEditPopup(); });
}

void TVrnEditor::SetAccountingMenus(bool enabled) {
  for (int i : {0, 1, kEntryInsertFontCode, kEntryStyle, kEntryCheck}) {
    QAction* a = PopItems[static_cast<std::size_t>(i)];
    if (!a) continue;
    a->setEnabled(enabled);
    a->setVisible(enabled);
  }
  for (int i = 5; i <= 25; ++i)
    if (QAction* a = PopItems[static_cast<std::size_t>(i)]; a && i != kEntryStyle) a->setEnabled(enabled);
}

void TVrnEditor::PopEditPopup() {
  FormTimer->stop();
  TimerMode = 0;
  if (TabIndex >= 0) WorkSpaceSave();
  const bool selected = MwpBox->selLength() > 0;
  for (int i = 0; i < 38; ++i)
    if (IsCodeEntry(i)) PopItems[static_cast<std::size_t>(i)]->setEnabled(selected);
  PopItems[kEntryView]->setEnabled(selected);
  PopItems[kEntryStyle]->setEnabled(selected);
  PopItems[kEntrySpellCheck]->setEnabled(gSpellAvailable());
  const bool several = TabCount() > 1;
  PopItems[kEntryCloseWorkspace]->setVisible(several);
  PopItems[kEntryCloseWorkspace]->setEnabled(several);
}

void TVrnEditor::PopItemClick(int entry) {
  if (entry < 0 || entry >= 38) return;
  const TPopEntry& e = kPopEntries[entry];
  if (e.group == kHelp) {
    TB_Help(kHelpEditor, "");
    return;
  }
  if (e.group == kSaveAll) {
    SaveAllWorkspaces();
    return;
  }
  if (e.group < 0) return;
  if (entry == kEntryAutoFormat && UpdateCount > 0) return;
  CommandGroup = e.group;
  ActionExecuteFunction(e.sub);
}

void TVrnEditor::SaveAllWorkspaces() {
  if (TabIndex < 0) return;
  QPointer<TVrnEditor> guard(this);
  const int current = TabIndex;
  for (int tab = static_cast<int>(WorkSpaces.size()) - 1; tab >= 0 && guard; --tab) {
    if (tab != TabIndex) {
      SelectTab(tab);
      WorkSpaceChange(tab);
    }
    CommandGroup = kGroupFile;
    ActionExecuteFunction(1);
  }
  if (guard && current < static_cast<int>(WorkSpaces.size()) && current != TabIndex) {
    SelectTab(current);
    WorkSpaceChange(current);
  }
}
