// Unit DictLib's library side: library modules, tables of contents stored as topic notes
// (a "$Library" header, titles indented two blanks per level, optional "\\link\\"). A loaded
// library is an entry of LoadedDictionaries (dictionary.h) whose line is the plain BuildKey;
// item 0 is the module's title and character 31, every further item the depth in tabs, the
// title, character 31 and the link text (empty for a heading).
//
// The library views bind to TLibraryView, a plain view state: the module list, the selected
// node and the contents tree with each node's level and expanded flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr int kProgressLoadLibrary = 17;
inline constexpr char kLibraryLinkMark = '\x1f';

// The list box of libraries to choose from: lines "ABR - title".
struct TLibraryModulesBox {
  TStringList Items;
  int ItemIndex = -1;
};
// The module of the box's selected line (its first token) among the active modules; false
// without a selection, a token, a catalogue or such a module.
bool SelectedBoxModule(const TLibraryModulesBox& box, std::string& abbreviation, TNoteType& noteType,
                       TNotePtr& notePtr, TInt& noteIndex);

struct TLibraryTreeNode {
  std::string Text;
  int Level = 0;  // 0 for a root line
  bool Expanded = false;
};

// The contents tree: nodes in display order with their levels.
struct TLibraryTree {
  std::vector<TLibraryTreeNode> Nodes;
  int Selected = -1;
  bool ShowRoot = false;
  std::string FontName;  // the module's font

  // Fills the tree from lines whose leading tabs give their level; nothing expanded.
  void Load(const TStringList& lines);
  // Selects a node and opens every node above it; an index outside the tree selects none.
  void Select(int index);
  // The node's parent; -1 for a root line or an index outside the tree.
  int Parent(int index) const;
  // Opens one level, or closes the node with every node below it.
  void Toggle(int index);
  // Whether the node shows (every node above it is expanded).
  bool Visible(int index) const;
};

struct TLibraryView {
  TLibraryModulesBox ModulesBox;
  TInt SelectedNode = -1;
  TLibraryTree ContentsTree;
};

// Follows a link as hypertext from the library module (the editor's Edit_HyperText with no
// form); the default follows nothing.
using TLibraryHyperText = std::function<bool(const std::string& link, TNoteType, TNotePtr)>;
TLibraryHyperText& LibraryHyperText();

// The line holds "$Library" (any letter case).
bool IsLibrary(const std::string& line);
// "LibENG", or "Lib" followed by the user's language code.
bool IsLibraryModule(const std::string& abbreviation);
// An odd number of leading blanks loses the line's first character.
std::string FormatLibraryLine(const std::string& line);
// For a library text, every line after the first through FormatLibraryLine; true when one changed.
bool FormatLibrary(TStringList& lines);

bool ShowLibrary(TNoteType& noteType, TNotePtr& notePtr, TInt& noteNumber, TLibraryView& view);
bool ShowLibraryForModule(TNoteType noteType, TNotePtr notePtr, TInt noteNumber, TLibraryView& view);
// One pass of heading removal over a loaded item list; true when a line went.
bool ShowLibraryPrune(TVerseStringList& items);
// The selected node; -1 when none.
TInt LibraryItemIndex(const TLibraryTree& tree);
bool LibraryExec(TNoteType& noteType, TNotePtr& notePtr, TInt noteNumber, TLibraryView& view);

// Puts the hypertext follower back (tests).
void ResetLibrary();
