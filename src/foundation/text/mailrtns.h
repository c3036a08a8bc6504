// Units MailFil and MailRtns: the four-character sound-alike key and the string-list
// routines the spelling checker, the desktop and the dictionary builders share.
#pragma once

#include <string>

#include "foundation/basetypes.h"

void MailSoundex(const std::string& word, std::string& key);
void PadL(const std::string& text, int width, std::string& result);
void StringsToStr(const TStringList& strings, std::string& text);
void StrToStrings(const std::string& text, TStringList& strings, const std::string& separator);
