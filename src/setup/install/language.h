// The language table "Install.Msg" and the choice of the program's language: entries of 28
// lines (a header of blank-separated tokens, then the 27 setup messages of that language).
// The form around it (the list, OK and the hint box) lives in the shell's forms.
#pragma once

#include <functional>
#include <string>

#include "foundation/basetypes.h"

class TLanguageTable {
 public:
  // Reads SP + "Install.Msg", else HD + "Install.Msg"; raises the program's error for a
  // missing or damaged file (the texts of "Language:FormCreate1" and "FormCreate3").
  TLanguageTable();

  // "Lang" + code + ".101"/".801" in the install source, or "messages." + code in the
  // program folder.
  static bool Available(const std::string& code);

  int Count() const { return static_cast<int>(codes_.size()); }
  int Selected() const { return selected_; }
  void Select(int index) { selected_ = index; }
  const TStringList& DisplayNames() const { return names_; }
  const TStringList& Codes() const { return codes_; }
  const TStringList& Lines() const { return lines_; }

  // Takes the selected language (once): gLanguageFormValue, the user language and fonts of
  // gOpt, then the setup messages (LoadMsg).
  void CmdOKClick();
  bool Done() const { return done_; }
  // Fills gSetupMessages for the user language of gOpt when its entry 0 is still empty.
  void LoadMsg();
  // The setup messages are there: the language was taken and its entry found.
  bool Loaded() const { return loaded_; }

 private:
  void SelectStart();
  TStringList lines_, codes_, versions_, names_, fonts_, fixedFonts_, charSets_;
  int selected_ = -1;
  bool done_ = false;
  bool loaded_ = false;
};

// The hint shown in the page's text box.
extern const char* const kLanguageHint;

// Shows the language page modally when it holds more than one language; the form layer
// installs the Qt page, the default takes the selection as it stands.
using TLanguagePageRunner = std::function<void(TLanguageTable& table)>;
extern TLanguagePageRunner gLanguagePageRunner;
