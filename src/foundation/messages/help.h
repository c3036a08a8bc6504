// Help service of unit Msgs: the topic table, the help file choice, opening a topic and the
// help-context header file Vrn.H.
//
// The help file Help<LNG>.CHM is our own plain-text map (CR LF lines, each a context number,
// a blank and a page file name; context 0 is the contents page) over the HTML pages in the
// folder of the same name without ".CHM". Pages are shown by the help viewer of
// platform/hooks_ext.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/basetypes.h"

inline constexpr int kHelpTopicCount = 149;

// Topic names and help contexts by topic index; topic 0 is the table of contents. The
// reserved topics 53 and 128 are named HelpReserved053 and HelpReserved128. Contexts are
// kept as published: topics 77 and 89 share context 80, whose page covers both.
extern const std::array<const char*, kHelpTopicCount> HelpTopicNames;
extern const std::array<std::uint8_t, kHelpTopicCount> HelpContextIds;

extern std::string gHelpPath;  // the help file in use; empty until SetUpSystemHelpPath

// gHelpPath := program folder + "Help" + language + ".CHM" when it exists, else
// program folder + "HelpEng.CHM".
void SetUpSystemHelpPath();
// Opens help at a topic; an empty help file means gHelpPath.
void TB_Help(int topic, const std::string& helpFile);
// Writes Vrn.H into the user data folder.
void UpdateVrnHpj();
// The 148 lines of Vrn.H.
TStringList VrnHpjLines();

// The page of a help context: the map of the help file names it, and the page lies inside
// the help folder. Empty when the file, the entry or the page is missing or leads outside.
std::string HelpPageForContext(const std::string& helpFile, int context);
// The help folder of a help file (its name without ".CHM", with a trailing '/').
std::string HelpFolderOf(const std::string& helpFile);

// Whether any menu item, window or dialog of the program opens the topic. The reserved topics,
// the old table-of-contents topic 114 (Help > Table of Contents opens topic 0) and the
// order-desk topics 57 to 68 (the forms of a separate order-taking tool) have none: their
// contexts stay allocated, but the help ships no page for them.
bool HelpTopicHasEntryPoint(int topic);

// What a help page says of itself, and whether it keeps to the HTML the viewer shows: plain
// ASCII text with the entities &amp; &lt; &gt; &quot; &#N;, and only the tags html head meta
// title body h1 h2 p ul ol li dl dt dd a b i em strong code kbd br, each opened one closed in
// order; an h1 or h2 may carry an id, an a an href (a page of the same folder, optionally with
// a #fragment, never a web address) or an id.
struct THelpPage {
  std::string title;                                         // the <title>, entities decoded
  std::vector<std::pair<std::string, std::string>> headings;  // each <h1>: its id and text
  std::vector<std::string> links;                             // each href, as written
  std::string error;  // the first fault, "line N: ..."; empty when the page keeps to the rules
};
THelpPage ReadHelpPage(const std::string& html);
// The title of a page file, for the viewer's caption; empty when it cannot be read.
std::string HelpPageTitle(const std::string& pageFile);

void ResetHelp();
