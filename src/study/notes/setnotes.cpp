#include "study/notes/setnotes.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "engine/links/sysdict.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "study/search/searchhooks.h"
#include "study/links/shellhooks.h"

namespace SetNotes {

namespace {

constexpr std::uint32_t Codes(std::initializer_list<int> codes) {
  std::uint32_t set = 0;
  for (int c : codes) set |= 1u << c;
  return set;
}

const std::array<TKindRow, kKinds> kRows = {{
    {5, Codes({0, 1, 11, 14}), 245, 244, true},
    {5, Codes({0}), 228, 227, false},
    {4, Codes({6, 7, 20, 21, 23, 24}), 238, 237, true},
    {2, Codes({5}), 243, 242, true},
    {2, Codes({19}), 236, 235, true},
    {2, Codes({8}), 230, 229, true},
    {0, Codes({2}), 232, 231, true},
    {1, Codes({3}), 234, 233, true},
    {5, Codes({0, 2, 3, 6, 7, 11, 14, 20, 21, 22, 23, 24}), 241, 240, false},
}};
constexpr int kSearchRangeCaller = 0;
constexpr TInt kMaxPointers = 65536;

// One catalogue module of a note type, as the tabs see it.
struct TModule {
  TNotePtr ptr = -1;
  std::string abr;
  std::uint8_t code = 0;
  bool selected = false;
};

std::vector<TModule> ModulesOf(TNoteType noteType) {
  std::vector<TModule> out;
  if (gBibleCtl == nullptr) return out;
  for (TNotePtr p = 0; p < kMaxPointers && gBibleCtl->FindModuleType(noteType, p); ++p)
    out.push_back({p, gBibleCtl->GetModuleAbr(), gBibleCtl->GetModuleCode(), gBibleCtl->GetModuleSelected()});
  gBibleCtl->EndAccess();
  return out;
}

bool InSet(std::uint32_t set, std::uint8_t code) { return code <= 31 && (set & (1u << code)) != 0; }

bool IsAnnotationModule(const std::string& abr) {
  return Tools::FoldLower(abr) == Tools::FoldLower(kAnnotationModule);
}

bool Exists(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr) return false;
  const bool found = gBibleCtl->FindModuleType(noteType, notePtr);
  gBibleCtl->EndAccess();
  return found;
}

bool LessText(const std::string& a, const std::string& b) { return Tools::FoldLower(a) < Tools::FoldLower(b); }

// Sorts the items; the row that was index follows its entry.
template <class T, class Text>
int SortFollowing(std::vector<T>& items, int index, Text text) {
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return LessText(text(items[a]), text(items[b])); });
  std::vector<T> sorted;
  int moved = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (static_cast<int>(order[i]) == index) moved = static_cast<int>(i);
    sorted.push_back(items[order[i]]);
  }
  items = std::move(sorted);
  return moved;
}

// The module an item names: selected in the catalogue (true when found).
bool Select(const std::string& abr) {
  if (gBibleCtl == nullptr) return false;
  const bool found = gBibleCtl->FindModule(abr);
  return found;
}

}  // namespace

const TKindRow& KindRow(int kind) { return kRows[static_cast<std::size_t>(std::clamp(kind, 0, kKinds - 1))]; }

std::string TSelectNotesModel::ModuleOf(const std::string& item) {
  const std::size_t b = item.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return item.substr(b, item.find(' ', b) - b);
}

void TSelectNotesModel::FormShow() {
  TabPresent.fill(false);
  TabPresent[kVersions] = true;
  TabPresent[kAlternate] = Exists(5, 1);
  TabPresent[kNotes] = Exists(4, 0);
  TabPresent[kGreek] = Exists(0, 0);
  TabPresent[kHebrew] = Exists(1, 0);
  TabPresent[kTabSelect] = StudyShell::shell().ShowTabs();
  for (const TModule& m : ModulesOf(2))
    TabPresent[m.code == 8 ? kDictionaries : m.code == 19 ? kLibrary : kTopicsBooks] = true;

  std::string line;
  GetMessage(kCaptionMessage, line);
  Caption = line;
  TabCaptions.clear();
  for (int kind = 0; kind < kKinds; ++kind) {
    GetMessage(0, line);
    if (TabPresent[static_cast<std::size_t>(kind)]) TabCaptions.push_back(line);
  }
  GetMessage(0, CmdSelectAll);
  GetMessage(0, CmdClearAll);
  CheckExcessMessageLines();

  PreviousTab = -1;
  SelectItemChange(Map2IndexTab(kVersions));
}

int TSelectNotesModel::TabCount() const {
  return static_cast<int>(std::count(TabPresent.begin(), TabPresent.end(), true));
}

int TSelectNotesModel::Map2TabIndex(int tab) const {
  for (int kind = 0, n = -1; kind < kKinds; ++kind)
    if (TabPresent[static_cast<std::size_t>(kind)] && ++n == tab) return kind;
  return -1;
}

int TSelectNotesModel::Map2IndexTab(int kind) const {
  if (kind < 0 || kind >= kKinds || !TabPresent[static_cast<std::size_t>(kind)]) return 0;
  int tab = -1;
  for (int k = 0; k <= kind; ++k) tab += TabPresent[static_cast<std::size_t>(k)] ? 1 : 0;
  return tab;
}

void TSelectNotesModel::SelectItemChange(int tab) {
  if (PreviousTab != -1) SetDefaults();
  PreviousTab = tab;
  const int kind = Map2TabIndex(tab);
  const TKindRow& row = KindRow(kind);
  TabNoteType = row.noteType;
  TabCodeSet = row.codeSet;
  TabMessage = row.message;
  TabSelectMessage = row.selectMessage;
  DefaultShown = row.defaultList;

  TNotePtr preselected = -1;
  if (gBibleCtl != nullptr) {
    preselected = kind == kLibrary        ? gBibleCtl->DefaultLibrary
                  : kind == kDictionaries ? gBibleCtl->DefaultDictionary
                                          : gBibleCtl->GetModuleDefault(TabNoteType);
  }
  if (kind != kTabSelect) {
    LoadForm(TabNoteType, TabCodeSet, preselected, TabMessage);
    return;
  }
  LoadForm(TabNoteType, 0, -1, TabMessage);
  for (const TNoteType t : {TNoteType{5}, TNoteType{4}}) {
    for (const TModule& m : ModulesOf(t)) {
      if (!m.selected || IsInstallationModule(m.abr) || IsAnnotationModule(m.abr) || !InSet(TabCodeSet, m.code))
        continue;
      Nts.push_back({gBibleCtl->TitleAndDate(t, m.ptr), IsWindowTabModule(m.abr)});
    }
  }
  NtsCurrent = Nts.empty() ? -1 : 0;
}

void TSelectNotesModel::LoadForm(TNoteType noteType, std::uint32_t codeSet, TNotePtr defaultPtr, int message) {
  Nts.clear();
  Defaults.clear();
  NtsCurrent = DefaultSelected = -1;
  const int kind = CurrentKind();
  if (codeSet != 0 && gBibleCtl != nullptr) {
    for (const TModule& m : ModulesOf(noteType)) {
      if (!InSet(codeSet, m.code) || IsAnnotationModule(m.abr)) continue;
      bool toDefaults = true;
      if (kind == kAlternate) {
        if (!m.selected) continue;
        Nts.push_back({gBibleCtl->Title(noteType, m.ptr),
                       std::find(gAltVersions.begin(), gAltVersions.end(), m.ptr) != gAltVersions.end()});
      } else {
        Nts.push_back({gBibleCtl->TitleAndDate(noteType, m.ptr), m.selected});
        toDefaults = kind != kVersions || m.code == 0;
      }
      if (toDefaults) {
        if (m.ptr == defaultPtr) DefaultSelected = static_cast<int>(Defaults.size());
        Defaults.push_back(gBibleCtl->Title(noteType, m.ptr));
      }
    }
  }
  if (!DefaultShown) {
    Defaults.clear();
    DefaultSelected = -1;
  }
  NtsCurrent = SortFollowing(Nts, Nts.empty() ? -1 : 0, [](const TItem& i) { return i.text; });
  DefaultSelected = SortFollowing(Defaults, DefaultSelected, [](const std::string& s) { return s; });
  GetMessage(message, Caption);
  GetMessage(0, NtsPrompt);
  GetMessage(0, DefaultNoteSetLab);
  GetMessage(0, CmdSelectItems);
  CheckExcessMessageLines();
}

void TSelectNotesModel::SetChecked(int row, bool on) {
  if (row < 0 || row >= static_cast<int>(Nts.size())) return;
  Nts[static_cast<std::size_t>(row)].checked = on;
  if (on) AddWindowTabModule(ModuleOf(Nts[static_cast<std::size_t>(row)].text), false);
}

void TSelectNotesModel::Toggle(int row) {
  if (row >= 0 && row < static_cast<int>(Nts.size())) SetChecked(row, !Nts[static_cast<std::size_t>(row)].checked);
}

void TSelectNotesModel::CheckAll(bool on) {
  for (TItem& i : Nts) i.checked = on;
}

void TSelectNotesModel::SetDefaults() {
  const int kind = CurrentKind();
  if (kind < 0 || gBibleCtl == nullptr) return;
  TBibleCtl& ctl = *gBibleCtl;
  // 1. The tab's modules lose their flag; the checked ones get it back below. The annotation
  //    module is listed on no tab and keeps its own.
  if (kind != kAlternate && kind != kTabSelect) {
    for (const TModule& m : ModulesOf(TabNoteType)) {
      if (!InSet(TabCodeSet, m.code) || IsAnnotationModule(m.abr)) continue;
      if (ctl.FindModuleType(TabNoteType, m.ptr)) ctl.SetModuleSelected(false);
      ctl.EndAccess();
    }
  }
  // 2. The chosen default is among the selected.
  const std::string chosen =
      DefaultSelected >= 0 && DefaultSelected < static_cast<int>(Defaults.size())
          ? ModuleOf(Defaults[static_cast<std::size_t>(DefaultSelected)])
          : std::string();
  if (!chosen.empty())
    for (TItem& i : Nts)
      if (Tools::FoldLower(ModuleOf(i.text)) == Tools::FoldLower(chosen)) i.checked = true;
  // 3.
  if (kind == kAlternate) gAltVersions.clear();
  if (kind == kTabSelect) gWindowTabModules.clear();
  // 4.
  for (const TItem& i : Nts) {
    if (!i.checked) continue;
    const std::string abr = ModuleOf(i.text);
    if (!Select(abr)) {
      ctl.EndAccess();
      continue;
    }
    ctl.SetModuleSelected(true);
    const bool combined = ctl.GetModuleCombined();
    const TNotePtr ptr = ctl.GetModuleNotePtr();
    const std::string name = ctl.GetModuleAbr();
    ctl.EndAccess();
    if ((kind == kVersions || kind == kAlternate) && combined) {
      std::string shown;
      ErrMsgRtn(kCombinedWarning, name, shown);
    }
    if (kind == kAlternate) gAltVersions.push_back(ptr);
    if (kind == kTabSelect) gWindowTabModules.push_back(name);
  }
  // 5. The default of the kind.
  TNotePtr ptr = -1;
  if (!chosen.empty() && Select(chosen)) ptr = ctl.GetModuleNotePtr();
  ctl.EndAccess();
  switch (kind) {
    case kVersions: {
      if (ptr < 0) ptr = gMainVersion;
      ctl.SetModuleDefault(5, ptr);
      ctl.ReplaceDefaultNote(5, ptr, 0);
      gMainVersion = ptr;
      SetMdsPtr(5, ptr, gDisplayOptions, kSearchRangeCaller);
      Srch::searchShell().SetRng(ptr, "ge - re");
      for (std::size_t i = gAltVersions.size(); i-- > 0;) {
        bool selected = false;
        if (ctl.FindModuleType(5, gAltVersions[i])) selected = ctl.GetModuleSelected();
        ctl.EndAccess();
        if (gAltVersions[i] == gMainVersion || !selected) gAltVersions.erase(gAltVersions.begin() + static_cast<long>(i));
      }
      break;
    }
    case kAlternate: {
      if (auto it = std::find(gAltVersions.begin(), gAltVersions.end(), gMainVersion); it != gAltVersions.end())
        gAltVersions.erase(it);
      while (ctl.DeleteDefaultNote(5, 1)) {
      }
      TInt position = 1;
      for (const TNotePtr alt : gAltVersions) ctl.AddDefaultNote(5, position++, ctl.Name(5, alt));
      break;
    }
    // With no default entry chosen the kind keeps the default it had.
    case kNotes:
    case kGreek:
    case kHebrew:
    case kTopicsBooks:
      if (ptr >= 0) {
        ctl.SetModuleDefault(TabNoteType, ptr);
        ctl.ReplaceDefaultNote(TabNoteType, ptr, kind == kTopicsBooks ? 1 : 0);
      }
      break;
    case kLibrary:
      if (ptr >= 0) ctl.DefaultLibrary = ptr;
      StudyShell::shell().QuickStudyUpdateLibraries();
      break;
    case kDictionaries:
      if (ptr >= 0) {
        ctl.DefaultDictionary = ptr;
        ctl.ReplaceDefaultNote(2, ptr, 0);
      }
      StudyShell::shell().QuickStudyUpdateDictionaries();
      break;
    default:
      break;
  }
  // 6.
  StudyShell::shell().OptSave();
  Srch::searchShell().StatusUpDt();
}

void TSelectNotesModel::CmdExitClick() {
  // The tab is saved before the windows look at the selection.
  SetDefaults();
  StudyShell::shell().MdiUpdateChildren();
}

void TSelectNotesModel::Finish() { LoadDefaultDictionary(); }

}  // namespace SetNotes
