// Unit Audio: the audio Bible read verse by verse from one sound file per chapter and the
// control file's timing table, and the pronunciations of lexicon entries from Greek.Wds and
// Hebrew.Wds. Verses play through the audio player, pronunciations and the test sounds
// through the simple sound player (two plat::MediaPlayer of the installed back end).
//
// Two layouts: the new one is a folder Audio (the program folder's copy, or one at a drive's
// root) holding the control file "<name>.Ctl" and the chapter files "<name>/<Ab><chapter>.wav";
// the old one is a drive's Tellwick/Resource/Bible holding "<book>.<ccc>", its control file
// "Av.Ctl" in the program folder. A scanned drive is outside input: the control file, the
// pronunciation files and the sounds are read with bounds, and only the program folder's copy
// is ever changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

// One pronunciation entry (element 0 of an index holds the count and the spare word).
struct TWordIndexEntry {
  std::int16_t Entry = 0;
  std::uint16_t Length = 0;
};

// The unit's state.
extern std::string gAudioPath;         // with trailing '/'; empty: no audio Bible
extern std::string gAudioControlFile;  // name only
extern TNotePtr gAudioVersion;         // the version the timing table was loaded for; -1 none
extern std::string gAudioCurrentFile;  // the chapter file open in the audio player
extern std::vector<std::int16_t> gAudioTimes;
extern std::vector<TWordIndexEntry> gGreekWordIndex, gHebrewWordIndex;
extern bool gAudioActive;

void InitialAudio(bool scan);
// The audio Bible's folder: the program folder's Audio, else (with "ScanForAudioCD" or the
// flag) the first drive's Audio, else an old-layout drive; "" when none. Loads both
// pronunciation indexes from it.
std::string FindAudioPath(bool scan);
std::string GetAudioPath();
bool IsAudioBibleEnabled();
bool IsAudioLexiconEnabled();
bool IsAudioActive();
// The layout FindAudioPath found is the new one.
bool NewAudioFormat();
bool AudioBibleOnHardDrive();
bool AudioBibleOnCDDrive();
void AudioBibleDisable();
void AudioEnableMenu();
void AudioBibleStartupLog();

// Plays one verse of the default Bible version; lastVerse is the caller's last-verse variable.
bool ReadVerse(TInt verse, TInt& lastVerse);
// language 0 Greek, 1 Hebrew.
bool PronounceWord(int language, TInt number);
bool PronounceLexiconWord(const std::string& file, std::int64_t offset, std::int64_t length);
// The chapter file of a verse; "" (after the missing-file message) when it does not exist.
std::string GetAudioFileName(TInt verse);
std::string GetAudioControlFileName(const std::string& folder);

// The play window of verse v (1-based) from the timing table: c is the first verse of v's
// chapter, chapterEnds whether v is its chapter's last verse, chapterLength the length of the
// chapter's file in ms. lastVerse becomes v.
struct TAudioWindow {
  std::int64_t start = 0, stop = 0;
};
TAudioWindow GetStartStopTimeValues(const std::vector<std::int16_t>& times, TInt verse, TInt& lastVerse, TInt c,
                                    bool chapterEnds, std::int64_t chapterLength);

bool CheckFunction(const std::string& name);
bool CopyAudioBibleToHardDrive(std::intptr_t statusLabel);
bool DeleteAudioBibleFromHardDrive();
bool AsyncSoundPlayer(const std::string& file);
bool SyncSoundPlayer(const std::string& file);
// Why the simple sound player's last open or play failed ("" after one that worked).
std::string SoundPlayerErrorText();

// The pronunciation index of a .Wds file's bytes: only the entries the file holds whole.
std::vector<TWordIndexEntry> ReadWordIndex(const std::string& bytes);

// Makes the unit's answers the platform's (plat::hooksExt().audio) and its players the
// multimedia hooks' sound player.
void InstallAudioServices();
// Closes both players and clears the state (tests; the next use makes new players).
void ResetAudio();
