#include "study/verselists/vrslst.h"

#include <algorithm>

#include "engine/links/htcommon.h"
#include "engine/text/passagelist.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "study/links/shellhooks.h"
#include "study/verselists/versesource.h"
#include "study/verselists/vlform.h"

void SSort(TVerseListArray& list) {
  const TInt n = Study::ListCount(list);
  for (TInt gap = n / 2; gap > 0; gap /= 2)
    for (TInt i = gap + 1; i <= n; ++i)
      for (TInt j = i - gap; j >= 1 && list[static_cast<std::size_t>(j)] > list[static_cast<std::size_t>(j + gap)];
           j -= gap)
        std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(j + gap)]);
}

namespace VrsLst {

namespace {

constexpr int kMsgInvalidEntry = 93;
constexpr TInt kContextVerses = 5;

using Study::ListCount;

TVerseListArray CopyOf(const TVerseListArray& list) {
  const TInt n = ListCount(list);
  TVerseListArray out{n};
  out.insert(out.end(), list.begin() + 1, list.begin() + 1 + n);
  return out;
}

bool Parse(const std::string& entry, Tht& link) {
  return Study::verseSource().HTPARSE("#" + Study::TypedReferenceAsLink(gMainVersion, entry), link, 0, 0, 0);
}

std::string Lines(const TStringList& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace

std::string RowText(TInt verse) {
  Study::TVerseSource& src = Study::verseSource();
  const std::string ref = src.VrsToRef(gMainVersion, verse, 1);
  return ref.empty() ? ref : src.ToDisplay(gMainVersion, ref);
}

TInt TVerseListEditor::VerseOf(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
  return working_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].Index)];
}

void TVerseListEditor::Show() {
  working_ = CopyOf(gUserVerseList);
  if (ListCount(gVerseList) == 0) {
    StudyShell::TShell& shell = StudyShell::shell();
    int cursor = 0;
    TMdiChild* child = nullptr;
    while (shell.GetChild(cursor, child)) {
      const TVerseListArray list = shell.VerseList(child);
      if (ListCount(list) > 0) gVerseList = CopyOf(list);
    }
  }
  ShowList();
  SetOpts();
}

void TVerseListEditor::ShowList() {
  rows_.clear();
  selected_ = -1;
  for (TInt i = 1; i <= ListCount(working_); ++i) {
    std::string text = RowText(working_[static_cast<std::size_t>(i)]);
    if (!text.empty()) rows_.push_back({std::move(text), i});
  }
}

void TVerseListEditor::EntryChange(const std::string& entry) {
  entry_ = entry;
  Tht link;
  entryValid_ = Parse(entry_, link);
  buttons_.Add = buttons_.Insert = entryValid_;
  buttons_.OK = entryValid_ || VBTrim(entry_).empty();
}

void TVerseListEditor::SetOpts() {
  EntryChange(entry_);
  const bool any = !rows_.empty();
  if (any && selected_ < 0) selected_ = 0;
  buttons_.Clear = buttons_.Delete = buttons_.Change = buttons_.Context = buttons_.Save = any;
  buttons_.AddList = ListCount(gVerseList) >= 1;
  buttons_.Sort = rows_.size() >= 2;
}

bool TVerseListEditor::AddVrs(TInt position) {
  Tht link;
  if (!Parse(entry_, link)) {
    std::string shown;
    ErrMsgRtn(kMsgInvalidEntry, "#" + entry_, shown);
    return false;
  }
  TVerseListArray verses{0};
  HTCOPY(verses, link);
  TInt at = std::clamp<TInt>(position, 1, ListCount(working_) + 1);
  int firstRow = -1;
  for (TInt i = 1; i <= ListCount(verses); ++i) {
    const TInt v = verses[static_cast<std::size_t>(i)];
    std::string text = RowText(v);
    if (text.empty()) continue;
    const auto row = std::find_if(rows_.begin(), rows_.end(), [at](const TRow& r) { return r.Index >= at; });
    for (auto r = row; r != rows_.end(); ++r) ++r->Index;
    const auto inserted = rows_.insert(row, {std::move(text), at});
    if (firstRow < 0) firstRow = static_cast<int>(inserted - rows_.begin());
    working_.insert(working_.begin() + at, v);
    ++working_[0];
    ++at;
  }
  if (firstRow >= 0) selected_ = firstRow;
  return true;
}

void TVerseListEditor::Add() {
  if (!AddVrs(ListCount(working_) + 1)) return;
  entry_.clear();
  if (selected_ >= 0) {
    const TInt v = VerseOf(selected_);
    ShowVrs(v, v, v);
  }
  SetOpts();
}

void TVerseListEditor::Insert() {
  const TInt at = selected_ >= 0 ? rows_[static_cast<std::size_t>(selected_)].Index : ListCount(working_) + 1;
  AddVrs(at);
  entry_.clear();
  SetOpts();
}

void TVerseListEditor::AddList() {
  for (TInt i = 1; i <= ListCount(gVerseList); ++i) {
    working_.insert(working_.begin() + 1 + ListCount(working_), gVerseList[static_cast<std::size_t>(i)]);
    ++working_[0];
  }
  StudyShell::shell().KeyPush(entry_, StudyShell::kPassageHistory);
  ShowList();
  SetOpts();
}

void TVerseListEditor::RemoveRow(int row) {
  const TInt index = rows_[static_cast<std::size_t>(row)].Index;
  working_.erase(working_.begin() + index);
  --working_[0];
  rows_.erase(rows_.begin() + row);
  for (TRow& r : rows_)
    if (r.Index > index) --r.Index;
}

void TVerseListEditor::Change() {
  if (selected_ < 0) return;
  ClearText();
  entry_ = rows_[static_cast<std::size_t>(selected_)].Text;
  RemoveRow(selected_);
  selected_ = -1;
  SetOpts();
}

void TVerseListEditor::Delete() {
  if (selected_ < 0) return;
  RemoveRow(selected_);
  if (rows_.empty()) {
    selected_ = -1;
    ClearText();
  } else {
    selected_ = std::min(selected_, static_cast<int>(rows_.size()) - 1);
    const TInt v = VerseOf(selected_);
    ShowVrs(v, v, v);
  }
  SetOpts();
}

void TVerseListEditor::Clear() {
  rows_.clear();
  selected_ = -1;
  working_ = {0};
  gUserVerseList = {0};
  entry_.clear();
  ClearText();
  SetOpts();
}

void TVerseListEditor::Sort() {
  SSort(working_);
  const TInt n = ListCount(working_);
  const auto end = std::unique(working_.begin() + 1, working_.begin() + 1 + n);
  working_.erase(end, working_.end());
  working_[0] = static_cast<TInt>(working_.size()) - 1;
  ShowList();
  SetOpts();
}

void TVerseListEditor::Context() {
  if (selected_ < 0) return;
  const TInt v = VerseOf(selected_);
  ShowVrs(v <= kContextVerses ? 1 : v - kContextVerses, v + kContextVerses, v);
  SetOpts();
}

void TVerseListEditor::SaveClipboard() {
  StudyShell::TShell& shell = StudyShell::shell();
  const bool editor = shell.IsEditorClipboardTarget();
  const std::int64_t width = editor ? gOpt.PrinterLineSize : VLForm::kUnlimitedLineSize;
  shell.ClipPutText(Lines(VLForm::BuildVerseList("", working_, width)));
  if (editor)
    shell.EditorPasteClipboard();
  else
    shell.ClipPasteIntoWordProcessor();
}

void TVerseListEditor::WriteBack() {
  gUserVerseList = working_;
  gVerseList = working_;
}

bool TVerseListEditor::OK() {
  if (buttons_.Add && !VBTrim(entry_).empty()) {
    Add();
    return false;
  }
  WriteBack();
  return true;
}

void TVerseListEditor::Reload() {
  working_ = CopyOf(gUserVerseList);
  ShowList();
  SetOpts();
}

void TVerseListEditor::Click(int row) {
  Select(row);
  if (selected_ < 0) return;
  const TInt v = VerseOf(selected_);
  ShowVrs(v, v, v);
  SetOpts();
}

void TVerseListEditor::DoubleClick(int row) {
  Click(row);
  if (selected_ < 0) return;
  EntryChange(rows_[static_cast<std::size_t>(selected_)].Text);
}

bool TVerseListEditor::EnterAddsEntry() {
  if (!buttons_.Add || VBTrim(entry_).empty()) return false;
  Add();
  return true;
}

void TVerseListEditor::ClearText() {
  text_ = {};
  textChanged_ = true;
}

void TVerseListEditor::ShowVrs(TInt first, TInt last, TInt caret) {
  Study::TVerseSource& src = Study::verseSource();
  src.HTPRT(gMainVersion);
  text_ = {};
  int offset = 0;
  for (TInt v = first; v <= last; ++v) {
    std::string text;
    const std::uint8_t options = gDisplayOptions & src.DisplayOptionsOf(gMainVersion);
    if (src.VerseTxt(gMainVersion, v, options, text, 10, false, gAltVersions) != 0) break;
    for (const char* cut : {"\\par ", "\r\n"})
      for (std::size_t at = text.find(cut); at != std::string::npos; at = text.find(cut, at))
        text.erase(at, std::char_traits<char>::length(cut));
    text = DeleteSpaces(src.ToDisplay(gMainVersion, VBTrim(text)));
    if (v == caret) text_.CaretOffset = offset;
    offset += static_cast<int>(text.size()) + 2;
    text_.Lines.push_back(std::move(text));
  }
  textChanged_ = true;
}

}  // namespace VrsLst
