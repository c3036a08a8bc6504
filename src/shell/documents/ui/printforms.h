// The shell's side of printing: the print job's hooks (header with the printer fonts, margin
// codes, clipboard, the printer renderer, status) and the Printer Options dialog opened with
// the main window's kept print settings, which it takes back afterwards. With the document
// windows, whose pop-up print commands are its main callers; the main window's File > Print
// items use it too.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

using TNoteType = std::uint8_t;

void InstallPrintForms();

// TPrinter.FormInit with these arguments, shown modally, between the main window's settings.
void RunPrinterDialog(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                      const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                      TNotePtr notePtr);
