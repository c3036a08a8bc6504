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

void ResetHelp();
