#include "setup/install/language.h"

#include "engine/versions/charsetnames.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

const char* const kLanguageHint =
    "If menu fails to display correctly, set video to sixteen colours with small fonts and retry. If that "
    "works, download and install new video drivers, then retry installation. Otherwise call technical support.";

TLanguagePageRunner gLanguagePageRunner;

namespace {

constexpr int kEntryLines = 28;

std::string DosToWindows(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(gDosToWinMap[static_cast<unsigned char>(c)]);
  return out;
}

bool SameCode(const std::string& a, const std::string& b) { return plat::FoldName(a) == plat::FoldName(b); }

std::string MenuFont(const std::string& font) { return font == "MS Sans Serif" ? gDefaultFontName : font; }
std::string FixedFont(const std::string& font) {
  return font == "Courier" || font == "New Courier" ? std::string("Courier New") : font;
}

}  // namespace

bool TLanguageTable::Available(const std::string& code) {
  if (!gSetupPath.empty() &&
      (File_Exists(gSetupPath + "Lang" + code + ".101") || File_Exists(gSetupPath + "Lang" + code + ".801")))
    return true;
  return File_Exists(gProgramPath + "messages." + code);
}

TLanguageTable::TLanguageTable() {
  std::string file = gSetupPath.empty() ? std::string() : gSetupPath + "Install.Msg";
  if (file.empty() || !File_Exists(file)) file = gProgramPath + "Install.Msg";
  if (!File_Exists(file) || !LoadFromFile(lines_, file, false)) {
    done_ = true;
    Signal("Language:FormCreate1 - Installation Error, Missing File: " + gProgramPath + "Install.Msg" +
           ", Reinstall Program.\"");
  }
  StripComments(lines_);
  if (lines_.size() % kEntryLines != 0)
    Signal("Language:FormCreate3 - Damaged Install.Msg file. Each entry must have " + std::string("27") +
           " lines plus a header");
  bool translate = false;
  for (std::string& raw : lines_) {
    std::string line = TrimWhiteRight(raw);
    if (!line.empty() && line[0] != ' ') {
      translate = false;
      const std::string code = Tools::Token(line, 1);
      if (Available(code)) {
        if (Tools::Token(line, 7) == "TranslateDosToWindows") {
          translate = true;
          line = DosToWindows(line);
        }
        codes_.push_back(Tools::Token(line, 1));
        versions_.push_back(Tools::Token(line, 2));
        names_.push_back(Tools::Token(line, 3));
        fonts_.push_back(Tools::Token(line, 4));
        fixedFonts_.push_back(Tools::Token(line, 5));
        charSets_.push_back(Tools::Token(line, 6));
      }
    } else if (translate) {
      line = DosToWindows(line);
    }
    raw = line;
  }
  SelectStart();
}

void TLanguageTable::SelectStart() {
  // The user language is looked for from the first entry on, so the first can be chosen.
  const auto find = [this](const std::string& code) {
    for (int i = 0; i < Count(); ++i)
      if (SameCode(codes_[i], code)) return i;
    return -1;
  };
  if (Count() == 1) {
    selected_ = 0;
    return;
  }
  selected_ = find(gOpt.Language);
  if (selected_ < 0 && Count() > 0) {
    std::string windows;
    SetDefaultUserLanguage(windows);
    selected_ = find(windows);
    if (selected_ < 0) selected_ = 0;
  }
}

void TLanguageTable::CmdOKClick() {
  if (done_ || selected_ < 0 || selected_ >= Count()) return;
  const int i = selected_;
  gLanguageFormValue = versions_[i];
  if (Count() > 1) gOpt.StandardFontChosen = 1;
  gOpt.Language = codes_[i];
  gOpt.StandardFontName = MenuFont(fonts_[i]);
  gOpt.StandardFixedFont = FixedFont(fixedFonts_[i]);
  gOpt.StandardFontCharSet = GetFontCharSet(charSets_[i], "Install.Msg");
  LoadMsg();
  done_ = true;
}

void TLanguageTable::LoadMsg() {
  if (gSetupMessages.size() < 27) gSetupMessages.resize(27);
  if (!gSetupMessages[0].empty()) {
    loaded_ = true;
    return;
  }
  std::size_t start = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].size() >= 3 && SameCode(lines_[i].substr(0, 3), gOpt.Language)) {
      start = i;
      break;
    }
  if (start == lines_.size()) {
    gSetupMessages[0].clear();
    return;
  }
  TStringList messages;
  for (std::size_t k = 1; k <= 27; ++k) {
    const std::size_t at = start + k;
    if (at >= lines_.size() || lines_[at].empty() || lines_[at][0] != ' ')
      Signal("Language:Loadmsg - Damaged Install.Msg file. Each entry must have " + std::string("27") +
             " lines plus a header");
    messages.push_back(lines_[at].size() > 4 ? lines_[at].substr(4) : std::string());
  }
  gProductName = TrimWhite(messages[14]);
  gProgramVersion = "2.00.04";
  messages[13] = messages[14] + " " + messages[13];
  gSetupMessages = messages;
  loaded_ = true;
}
