// Unit Msgs: the language message file Messages.<LNG> and the message routines.
//
// The file holds 333 sections in the fixed order of MessageSectionNames; each begins with a
// header line "_" + name. Routines read a section line by line through one shared read
// position (gMessageId, gMessageLine); starting another section checks the previous one for
// surplus lines. Messages and questions go to the message dialog of platform/hooks.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

inline constexpr int kMessageSectionCount = 333;

// Section names by number; element 0 is empty. The reserved numbers carry names of our own
// that keep their class prefix (FormReserved222, ListReserved287, ...).
extern const std::array<const char*, kMessageSectionCount + 1> MessageSectionNames;
// The ten class prefixes, element 0 empty: 1 "_Control" ... 10 "_ZEnd".
extern const std::array<const char*, 11> MessageClassHeaders;

// Section classes.
inline constexpr std::uint8_t kClassControl = 1, kClassError = 2, kClassForm = 3, kClassHint = 4,
                              kClassList = 5, kClassPopMenu = 6, kClassQuery = 7, kClassStatus = 8,
                              kClassWarning = 9, kClassZEnd = 10;

// Host names of the web site; for English users the other-language host is replaced by the
// English one as the file is indexed. Both are 15 characters long.
extern const char* const EnglishSiteHost;        // "www.vorlan.test"
extern const char* const OtherLanguageSiteHost;  // "int.vorlan.test"

extern std::unique_ptr<TStringList> gMessageList;  // the loaded lines; null until the first load
extern std::uint16_t gMessageId;                    // the section being read
extern std::int32_t gMessageLine;                   // index of the line last read; -1: none
extern bool gMessageNeedsLines;                     // the section being read is of class 1, 3 or 6
extern std::array<std::uint8_t, kMessageSectionCount + 1> gMessageClass;  // 0 none
extern std::array<std::int32_t, kMessageSectionCount + 1> gMessageIndex;  // header line; -1 missing

// Dialog types of MessageBox and MessageDialogRtn.
inline constexpr int kMsgWarning = 0, kMsgError = 1, kMsgInformation = 2, kMsgQuestion = 3;
// Style flags of MessageBox: plain messages pass 4; 8 turns the box into a question.
inline constexpr int kMsgStylePlain = 4, kMsgStyleQuestion = 8;

// 0 loaded, 1 file missing, 2 damaged.
std::uint8_t LoadMessages(const std::string& fileName);
// The check number test on the lines as stored; right-trims the lines in place.
bool MsgVerifyCrc(TStringList& list);
// The check value of the lines before the last (lines are taken as they are, not trimmed):
// the number the last line must carry in columns 7 to 11.
std::int32_t MessageCheckNumber(const TStringList& list);
// Removes "//" comments (not the first "http://" nor the first "//www." of a line) and
// lines that held only a comment; right-trims every line.
void StripComments(TStringList& list);

// id > 0 starts section id and answers its first line; id 0 the next line of the current
// section; empty at the section's end. An id outside 0..333 answers empty.
void GetMessage(int id, std::string& line);
// The remaining lines of the current section up to "/*" or its end, joined by blanks.
void GetMessageText(std::string& text);
// Adds the lines of section id up to "/*"; from the second line on the first "%1" of a line
// is replaced by the insert (when one is given). Section 17 clears the list first and adds
// the names with their category numbers in `objects`.
void GetMessageList(int id, TStringList& strings, const std::string& insert);
void GetMessageList(int id, TStringList& strings, std::vector<std::int32_t>& objects,
                    const std::string& insert);
std::uint8_t GetMessageClass(int id);
std::uint8_t GetMessageClassFromHeader(const std::string& line);
void CheckExcessMessageLines();
void ClearExcessMessageLines();
// The name of section id; empty outside 1..333.
std::string MessageSectionName(int id);
// text + " [" + section name + "]".
std::string AssignMessageId(const std::string& text, int id);

// Shows an Error, Warning or Status message; the text shown comes back in shownText.
void ErrMsgRtn(int id, const std::string& insert, std::string& shownText);
// The module kinds of message section 31, by their line after the section's title.
enum TModuleKindLine { mkDictionary = 6, mkGreekLexicon = 7, mkHebrewLexicon = 8, mkLibraryIndex = 9, mkNotes = 10 };
// Message 332 for a command whose module is not installed, naming the kind: line n of
// section 31, or the given text.
void ErrModuleNotInstalled(int kindLine);
void ErrModuleNotInstalled(const std::string& kind);
// Asks the question of a Query section; true for Yes. helpContext is a help topic index
// (0: no Help button).
bool QueryMessage(int id, const std::string& insert, int helpContext);
// Shows text and caption; with style flag 8 it asks a question. True when the answer is Yes.
bool MessageBox(const std::string& text, int dialogType, int styleFlags, const std::string& caption);
// The program's message dialog: ends a pending section read, shows the dialog (types as
// MessageBox's) and answers 6 (Yes/OK) or 7 (No/Cancel).
int MessageDialogRtn(const std::string& text, const std::string& caption, const std::string& helpTopic,
                     int dialogType);
// Cross-checks the library categories of sections 17 and 28.
void CheckCategories();

// Unit end: releases the list and the tables. ResetMsgs also clears the read position
// (tests).
void FinalMsgs();
void ResetMsgs();
