#include "shell/links/setuplinks.h"

#include <algorithm>

#include "engine/catalogue/vocabulary.h"
#include "engine/links/mediahooks.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/maintenancehooks.h"
#include "setup/archives/restore.h"
#include "shell/desktops/fontarchive.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/lineprint.h"
#include "shell/documents/mwpcntrl.h"
#include "shell/documents/poprtns.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menutable.h"
#include "shell/startup/leastforms.h"
#include "shell/startup/startup.h"
#include "shell/startup/upkeep.h"

namespace {

// A text file the viewer shows whole is a page or two; a larger one is shown cut.
constexpr std::int64_t kViewerBytes = 1024 * 1024;

class TShellRestoreServices final : public restore::TRestoreServices {
 public:
  bool FontLoad(const std::string& archivePath) override { return ::FontLoad(archivePath); }
  bool MoveTextFiles(const std::string& abbreviation, std::uint8_t noteType, const std::string& folder) override {
    return MoveTextFileToUserDirectory(abbreviation, noteType, folder);
  }
};

class TShellMaintenanceHost final : public TMaintenanceHost {
 public:
  std::vector<std::string> History(int kind) override { return KeyEntries(kind); }
  void PushHistory(const std::string& text, int kind) override { KeyPush(text, kind); }
  bool StartupComplete() override { return MdiForm && MdiForm->f.StartupComplete; }
  void AddNewModule(const std::string& abbreviation) override {
    if (!MdiForm) return;
    TStringList& list = MdiForm->f.NewModules;
    if (std::none_of(list.begin(), list.end(), [&](const std::string& m) { return CompareFileName(m, abbreviation) == 0; }))
      list.push_back(abbreviation);
  }
  std::string BibleLandPath() override { return gBibleLandPath; }
  void SetBibleLandPath() override { ::SetBibleLandPath(); }
  void SetCopyCDItemEnabled(bool enabled) override {
    if (MdiForm && MdiForm->Menu() && MdiForm->Menu()->HasItem(miToolsCopyCDFilesToDisk))
      MdiForm->Menu()->SetEnabled(miToolsCopyCDFilesToDisk, enabled);
  }
  void LibrarySelectionPreferences() override {
    if (MdiForm && MdiForm->Menu() && MdiForm->Menu()->HasItem(miLibrarySelectionPreferences))
      MdiForm->Menu()->Click(miLibrarySelectionPreferences, nullptr);
  }
  bool PopNoteName(const std::string& text, std::string& abbreviation) override {
    return ::PopNoteName(text, abbreviation);
  }
  std::string RtfHeader() override {
    TFixedFontMetrics fixed;
    TFontMetricsProvider* metrics = LinePrintMetrics() ? LinePrintMetrics()() : nullptr;
    std::string text;
    MWPBox_BuildRTFHeader(metrics ? *metrics : fixed, true, gOpt.FontName, text, 0, {}, std::max(gMainVersion, 0),
                          gOpt.FontStyle, gOpt.FontSize, gOpt.FixedFontCharSet, gOpt.FontCharSet, gOpt.FixedFontName);
    return text;
  }
  void TB_Image(std::uint8_t noteType, std::int32_t notePtr, std::int32_t imageNumber) override {
    // A picture module holds its own pictures; a map module is the holder of its pictures.
    const bool pictures = noteType == ntIMG;
    ChildWindows().TB_Image("", std::max(0, notePtr), imageNumber, pictures ? ntUnassigned : noteType,
                            pictures ? -1 : notePtr, false);
  }
  void OptSave() override { ::OptSave(); }
  std::string MenuCaption(const std::string& menuName) override {
    static const std::pair<const char*, int> kMenus[] = {{"mnuFile", mimnuFile},       {"mnuEdit", mimnuEdit},
                                                         {"mnuView", mimnuView},       {"mnuLibrary", mimnuLibrary},
                                                         {"mnuAudio", mimnuAudio},     {"mnuTools", mimnuTools},
                                                         {"mnuWindow", mimnuWindow}};
    TMenuModel* menu = MdiForm ? MdiForm->Menu() : nullptr;
    for (const auto& [name, value] : kMenus)
      if (menu && menuName == name && menu->HasItem(value)) return menu->Caption(value);
    return "";
  }
  bool DeskTopLoaded() override { return !MdiForm || MdiForm->f.DeskTopLoaded; }
  void MdiCloseAll() override { ::MdiCloseAll(); }
  std::int32_t MainVersion() override { return gMainVersion; }
  // In the editor, a text-file workspace each; without one (no main window) each file is shown
  // in the text viewer.
  void EditFiles(const std::vector<std::string>& files, int editorMode) override {
    if (MdiForm && ChildDisplays().CreateEditor) {
      TB_EditMultiple(nullptr, 1, 12, -1, -1, files, "", 0, 0, editorMode);
      return;
    }
    for (const std::string& file : files) {
      TStringList lines;
      if (FileLength(file) > kViewerBytes || !LoadFromFile(lines, file, true)) continue;
      TTextViewerRequest request;
      request.Caption = plat::Utf8ToCodePageForDisplay(file);
      for (std::size_t i = 0; i < lines.size(); ++i) request.Text += (i ? "\r\n" : "") + lines[i];
      request.FontName = gOpt.FixedFontName;
      request.FontSize = gOpt.FixedFontSize;
      MediaHooks().ShowText(request);
    }
  }
};

}  // namespace

void InstallSetupLinks() {
  static TShellRestoreServices services;
  restore::SetRestoreServices(&services);
  static TShellMaintenanceHost host;
  SetMaintenanceHost(&host);
}
