// The main window's start-up and shutdown half: a QMainWindow around a QMdiArea (objectName
// "MdiForm"), the run-time fields of the start-up driver, the private messages as posted
// events, the close decision and the single-instance wake-up.
#pragma once

#include <QtWidgets/QMainWindow>

#include <array>
#include <functional>
#include <string>

#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/hooks_shell.h"
#include "shell/mainstate.h"

class QFrame;
class QLabel;
class QMdiArea;

struct TFormBounds {
  int left, top, width, height;
};
// The window's first bounds on a work area: a twentieth in from its left and top, nine
// tenths of its size.
TFormBounds MdiFormBounds(int areaLeft, int areaTop, int areaWidth, int areaHeight);

class TMdiForm : public QMainWindow,
                 public TMainWindowHost,
                 public plat::MainWindow,
                 public plat::MainWindowFields,
                 public plat::MainWindowShell {
  Q_OBJECT

 public:
  explicit TMdiForm(QWidget* parent = nullptr);
  ~TMdiForm() override;

  QMdiArea* mdiArea() const { return area_; }

  // TMainWindowHost.
  void CloseWindow() override;
  int ClientWidth() const override;
  int WindowWidth() const override;
  int WindowHeight() const override;
  void PostInitialization() override;
  void SetBusyCursor(bool busy) override;
  void FocusWindow() override;

  // plat::MainWindow.
  bool Exists() const override { return true; }
  bool DebugFlag() const override { return f.DebugFlag; }
  void ResetCursor() override { SetBusyCursor(false); }
  bool PostMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;

  // plat::MainWindowFields.
  void SetCaption(int which, const std::string& text) override;
  std::string Caption(int which) const override;
  int RunNumber() const override { return f.RunNumber; }
  void SetAdministratorRunNumberPending(bool on) override { f.AdministratorRunNumberPending = on; }
  void SetConfigurationCancelled(bool on) override { f.ConfigurationCancelled = on; }
  std::string DefaultDirectory() const override { return defaultDirectory_; }
  void SetDefaultDirectory(const std::string& folder) override { defaultDirectory_ = folder; }
  void MdiPrefixRoutine() override {}

  // plat::MainWindowShell.
  void SetDefaultRange(const std::string& text) override { f.DefaultRange = text; }
  void SetSearchRangeText(const std::string& text) override { searchRangeText_ = text; }
  void SetSearchRange(std::int32_t first, std::int32_t last) override {
    searchFirst_ = first;
    searchLast_ = last;
  }
  void SetStatusLine(const std::string& text) override;
  void SetDisplayOptionCheck(int, bool) override {}
  std::string DeskTopName() const override { return f.DeskTopName; }
  bool SynchronisedScrolling() const override { return false; }

  QFrame* ToolBarArea = nullptr;
  QFrame* StatusArea = nullptr;
  QLabel* StatusLine = nullptr;
  QLabel* WebSite = nullptr;

  // A second start woke this one: restore, raise and activate, then look for archives.
  void SignalMultiInstance();
  // Closes the program with message 319 when module archives wait in "AutoLoad.Lst".
  void AutoLoadModules();

  // ---- Command handlers (mdiform_commands.cpp) ----
  // Runs the click handler of command value v (TMenuItems 1..106) with its sender (the menu
  // item, a tool-bar button or a key; null for none); false when v has no handler.
  bool RunCommand(int value, const void* sender);
  bool HasCommandHandler(int value) const;
  // ---- end of command handlers ----

  // Runs after CMInitialization (the test hooks' ready file and screenshot).
  static std::function<void(TMdiForm&)>& readyHook();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void FormCreate();
  QMdiArea* area_ = nullptr;
  bool shown_ = false, closing_ = false, shutDown_ = false;
  std::array<std::string, plat::kStandardCaptionCount> captions_{};
  std::string defaultDirectory_, searchRangeText_;
  std::int32_t searchFirst_ = 0, searchLast_ = 0;
};
