#include "engine/links/library.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/links/dictionary.h"
#include "engine/enginelinks.h"
#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"

namespace {

TLibraryHyperText gHyperText;

// Control bytes (a tab, character 31) would split an item or change its depth: blanks instead.
std::string PlainText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return text;
}

int LeadingBlanks(const std::string& text) {
  int n = 0;
  while (n < static_cast<int>(text.size()) && text[static_cast<std::size_t>(n)] == ' ') ++n;
  return n;
}

int LeadingTabs(const std::string& text) {
  int n = 0;
  while (n < static_cast<int>(text.size()) && text[static_cast<std::size_t>(n)] == '\t') ++n;
  return n;
}

// The link of an item: the text after its first character 31.
std::string ItemLink(const std::string& item) {
  const std::size_t mark = item.find(kLibraryLinkMark);
  return mark == std::string::npos ? std::string() : item.substr(mark + 1);
}

// The generated system library (its links are built from installed modules).
bool IsSystemLibraryModule(TNoteType noteType, TNotePtr notePtr) {
  if (noteType != 2 || gBibleCtl == nullptr) return false;
  TCatalogueCursorGuard cursor;
  return gBibleCtl->FindModuleType(noteType, notePtr) && CompareModuleAbr(gBibleCtl->GetModuleAbr(), "SysLib") == 0;
}

}  // namespace

// ---- The contents tree -------------------------------------------------------------------------

void TLibraryTree::Load(const TStringList& lines) {
  Nodes.clear();
  Selected = -1;
  for (const std::string& line : lines) {
    const int level = LeadingTabs(line);
    Nodes.push_back({line.substr(static_cast<std::size_t>(level)), level, false});
  }
}

int TLibraryTree::Parent(int index) const {
  if (index < 0 || index >= static_cast<int>(Nodes.size())) return -1;
  const int level = Nodes[static_cast<std::size_t>(index)].Level;
  for (int i = index - 1; i >= 0; --i)
    if (Nodes[static_cast<std::size_t>(i)].Level < level) return i;
  return -1;
}

void TLibraryTree::Select(int index) {
  if (index < 0 || index >= static_cast<int>(Nodes.size())) {
    Selected = -1;
    return;
  }
  Selected = index;
  for (int p = Parent(index); p >= 0; p = Parent(p)) Nodes[static_cast<std::size_t>(p)].Expanded = true;
}

void TLibraryTree::Toggle(int index) {
  if (index < 0 || index >= static_cast<int>(Nodes.size())) return;
  TLibraryTreeNode& node = Nodes[static_cast<std::size_t>(index)];
  if (!node.Expanded) {
    node.Expanded = true;
    return;
  }
  node.Expanded = false;
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < Nodes.size() && Nodes[i].Level > node.Level; ++i)
    Nodes[i].Expanded = false;
}

bool TLibraryTree::Visible(int index) const {
  if (index < 0 || index >= static_cast<int>(Nodes.size())) return false;
  for (int p = Parent(index); p >= 0; p = Parent(p))
    if (!Nodes[static_cast<std::size_t>(p)].Expanded) return false;
  return true;
}

// ---- Library texts -----------------------------------------------------------------------------

TLibraryHyperText& LibraryHyperText() { return gHyperText; }

bool IsLibrary(const std::string& line) { return Tools::PosText("$Library", line) > 0; }

bool IsLibraryModule(const std::string& abbreviation) {
  return CompareModuleAbr(abbreviation, "LibENG") == 0 || CompareModuleAbr(abbreviation, "Lib" + gOpt.Language) == 0;
}

std::string FormatLibraryLine(const std::string& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n % 2 == 1 ? line.substr(1) : line;
}

bool FormatLibrary(TStringList& lines) {
  if (lines.empty() || !IsLibrary(lines.front())) return false;
  bool changed = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string formatted = FormatLibraryLine(lines[i]);
    if (formatted != lines[i]) {
      lines[i] = std::move(formatted);
      changed = true;
    }
  }
  return changed;
}

bool ShowLibraryPrune(TVerseStringList& items) {
  if (items.Count() < 3) return false;
  bool removed = false;
  for (int i = items.Count() - 2; i >= 1; --i) {
    if (i + 1 >= items.Count()) continue;
    const std::string& item = items[i];
    const std::string& below = items[i + 1];
    if (ItemLink(item).empty() && ItemLink(below).empty() && LeadingTabs(below) <= LeadingTabs(item)) {
      items.Delete(i);
      removed = true;
    }
  }
  return removed;
}

bool ShowLibraryForModule(TNoteType noteType, TNotePtr notePtr, TInt noteNumber, TLibraryView& view) {
  if (gBibleCtl == nullptr || LoadedDictionaries == nullptr) return false;
  if (!gBibleCtl->FindModuleType(noteType, notePtr)) {
    gBibleCtl->EndAccess();
    return false;
  }
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  const std::string title = gBibleCtl->GetModuleTitle();
  const std::string fontName = gBibleCtl->GetModuleFontName();
  gBibleCtl->EndAccess();
  const std::string key = BuildKey(abbreviation, noteNumber);

  const TVerseStringList* items = nullptr;
  for (const TLoadedDictionary& loaded : *LoadedDictionaries)
    if (loaded.Line.compare(0, key.size(), key) == 0) {
      items = &loaded.Items;
      break;
    }

  if (items == nullptr) {
    TDictionaryNoteSource& source = DictionaryNoteSource();
    if (!source.NoteOpen || !source.NoteGet) return false;
    if (!source.NoteOpen(noteType, notePtr, noteNumber)) {
      // A library whose text cannot be read is said, not shown as an empty tree.
      if (source.Unreadable) source.Unreadable(noteType, notePtr, noteNumber);
      return false;
    }
    TProgressScope progress(kProgressLoadLibrary, abbreviation);
    const bool systemLibrary = IsSystemLibraryModule(noteType, notePtr);
    TLoadedDictionary loaded;
    loaded.Line = key;
    loaded.Items.Add(PlainText(title) + kLibraryLinkMark);
    int previousDepth = 0;
    int count = 0;
    std::string raw;
    while (source.NoteGet(raw, true)) {
      const std::string line = PlainText(raw);
      if (++count % 200 == 0) plat::hooks().progress->Status(abbreviation + " " + std::to_string(count));
      if (IsLibrary(line)) continue;
      if (line.find("\\=") != std::string::npos && line.find("\\\\=") == std::string::npos) continue;
      if (line.find("\\-") != std::string::npos) continue;

      const std::size_t d = line.find("\\\\");
      std::string link;
      if (d != std::string::npos) {
        link = VBTrim(line.substr(d + 2));
        const std::size_t end = link.find("\\\\");
        if (end != std::string::npos) link = VBTrimRight(link.substr(0, end));
      }
      const std::size_t titleEnd = d == std::string::npos ? line.size() : d;
      std::string text = titleEnd > 1 ? FormatLibraryLine(VBTrimRight(line.substr(1, titleEnd - 1))) : std::string();
      if (VBTrim(text).empty()) continue;

      const int blanks = LeadingBlanks(text);
      int depth = 1 + blanks / 2;
      if (depth > previousDepth + 1) depth = previousDepth + 1;
      if (!systemLibrary && !link.empty()) {
        const std::string target = Tools::Token(link, 2);
        TCatalogueQueries& catalogue = *engineLinks().catalogue;
        const bool active = !target.empty() && catalogue.FindActiveModule(target);
        catalogue.EndAccess();
        if (!active) {
          previousDepth = depth;
          continue;
        }
      }
      previousDepth = depth;
      loaded.Items.Add(std::string(static_cast<std::size_t>(depth), '\t') + text.substr(static_cast<std::size_t>(blanks)) +
                       kLibraryLinkMark + link);
    }
    if (DictionaryNoteSource().NoteCls) DictionaryNoteSource().NoteCls();
    if (count == 0) {
      // A text that opens but gives no line is no library: said, not shown as an empty tree.
      if (source.Unreadable) source.Unreadable(noteType, notePtr, noteNumber);
      return false;
    }
    while (ShowLibraryPrune(loaded.Items)) {
    }
    for (int i = 0; i < loaded.Items.Count(); ++i) {
      std::string mapped;
      WinMapStr(noteType, notePtr, loaded.Items[i], mapped, 0);
      loaded.Items[i] = mapped;
    }
    LoadedDictionaries->push_back(std::move(loaded));
    items = &LoadedDictionaries->back().Items;
  }

  TStringList lines;
  int firstDeep = -1;
  for (int i = 0; i < items->Count(); ++i) {
    const std::string& item = (*items)[i];
    lines.push_back(item.substr(0, item.find(kLibraryLinkMark)));
    if (firstDeep < 0 && item.rfind("\t\t", 0) == 0) firstDeep = i;
  }
  TLibraryTree& tree = view.ContentsTree;
  tree.Load(lines);
  const int show = std::max<int>(view.SelectedNode, firstDeep < 0 ? 1 : firstDeep);
  if (show >= 0 && show < static_cast<int>(tree.Nodes.size())) {
    view.SelectedNode = show;
    tree.Select(show);
    tree.Select(0);
  }
  tree.ShowRoot = true;
  tree.FontName = fontName;
  return true;
}

bool ShowLibrary(TNoteType& noteType, TNotePtr& notePtr, TInt& noteNumber, TLibraryView& view) {
  view.ModulesBox.Items.clear();
  view.ModulesBox.ItemIndex = -1;
  if (gBibleCtl == nullptr) return false;
  if (noteType != 12) {
    if (!gBibleCtl->FindModuleType(2, notePtr)) {
      gBibleCtl->EndAccess();
      return false;
    }
    gBibleCtl->EndAccess();
    view.ModulesBox.Items.push_back(gBibleCtl->Title(2, notePtr));
    view.ModulesBox.ItemIndex = 0;
    return ShowLibraryForModule(noteType, notePtr, noteNumber, view);
  }

  noteType = 2;
  for (TNotePtr p = 0;; ++p) {
    if (!gBibleCtl->FindModuleType(2, p)) break;
    const bool library = gBibleCtl->GetModuleSelected() && gBibleCtl->GetModuleCode() == 19;
    const TInt index = gBibleCtl->GetModuleNoteIndex();
    gBibleCtl->EndAccess();
    if (!library) continue;
    view.ModulesBox.Items.push_back(gBibleCtl->Title(2, p));
    if (p == gBibleCtl->DefaultLibrary || view.ModulesBox.ItemIndex < 0) {
      notePtr = p;
      noteNumber = index;
      view.ModulesBox.ItemIndex = static_cast<int>(view.ModulesBox.Items.size()) - 1;
    }
  }
  gBibleCtl->EndAccess();
  if (view.ModulesBox.ItemIndex >= 0) {
    ShowLibraryForModule(noteType, notePtr, noteNumber, view);
    view.ContentsTree.Select(0);
  }
  return true;
}

TInt LibraryItemIndex(const TLibraryTree& tree) {
  return tree.Selected >= 0 && tree.Selected < static_cast<int>(tree.Nodes.size()) ? tree.Selected : -1;
}

bool LibraryExec(TNoteType& noteType, TNotePtr& notePtr, TInt noteNumber, TLibraryView& view) {
  view.SelectedNode = LibraryItemIndex(view.ContentsTree);
  if (view.SelectedNode < 0) return false;
  const TLibraryModulesBox& box = view.ModulesBox;
  if (box.ItemIndex < 0 || box.ItemIndex >= static_cast<int>(box.Items.size())) return false;
  const std::string abbreviation = Tools::Token(box.Items[static_cast<std::size_t>(box.ItemIndex)], 1);
  const int index = LoadDictionary(abbreviation, noteNumber, false, true);
  if (index < 0 || LoadedDictionaries == nullptr) return false;
  const TVerseStringList& items = (*LoadedDictionaries)[static_cast<std::size_t>(index)].Items;
  if (view.SelectedNode >= items.Count()) return false;
  const std::string link = ItemLink(items[view.SelectedNode]);

  if (link.empty()) {
    view.ContentsTree.Toggle(view.SelectedNode);
    return false;
  }
  if (gBibleCtl == nullptr || !gBibleCtl->FindModule(abbreviation)) return false;
  const TNoteType libraryType = gBibleCtl->GetModuleNoteType();
  const TNotePtr libraryPtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  if (!gHyperText || !gHyperText(link, libraryType, libraryPtr)) return false;
  noteType = libraryType;
  notePtr = libraryPtr;
  return true;
}

void ResetLibrary() { gHyperText = nullptr; }

bool SelectedBoxModule(const TLibraryModulesBox& box, std::string& abbreviation, TNoteType& noteType,
                       TNotePtr& notePtr, TInt& noteIndex) {
  if (box.ItemIndex < 0 || box.ItemIndex >= static_cast<int>(box.Items.size()) || gBibleCtl == nullptr) return false;
  abbreviation = Tools::Token(box.Items[static_cast<std::size_t>(box.ItemIndex)], 1);
  if (abbreviation.empty()) return false;
  const bool found = gBibleCtl->FindActiveModule(abbreviation);
  if (found) {
    noteType = gBibleCtl->GetModuleNoteType();
    notePtr = gBibleCtl->GetModuleNotePtr();
    noteIndex = gBibleCtl->GetModuleNoteIndex();
  }
  gBibleCtl->EndAccess();
  return found;
}
