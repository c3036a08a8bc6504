#include "platform/hooks_shell.h"

namespace plat {
namespace {

class NoMainWindowShell final : public MainWindowShell {
 public:
  void SetDefaultRange(const std::string&) override {}
  void SetSearchRangeText(const std::string&) override {}
  void SetSearchRange(std::int32_t, std::int32_t) override {}
  void SetStatusLine(const std::string&) override {}
  void SetDisplayOptionCheck(int, bool) override {}
  std::string DeskTopName() const override { return {}; }
  bool SynchronisedScrolling() const override { return false; }
};

// Without a display the progress entries are kept but nothing is drawn.
class NoProgressWindow final : public ProgressWindow {
 public:
  bool Exists() const override { return exists_; }
  void Create() override { exists_ = true; }
  void Destroy() override { exists_ = false; }
  void SetCaption(const std::string&) override {}
  void ShowInFront() override {}
  void SetStatus(const std::string&) override {}
  void SetVisible(bool) override {}
  void SetBusyCursor(bool) override {}

 private:
  bool exists_ = false;
};

NoMainWindowShell gNoMain;
NoProgressWindow gNoProgress;
HooksShell gHooks{&gNoMain, &gNoProgress};

}  // namespace

HooksShell& hooksShell() { return gHooks; }
void ResetHooksShell() {
  gNoProgress.Destroy();
  gHooks = HooksShell{&gNoMain, &gNoProgress};
}

std::vector<std::string> HooksShellAtDefault() {
  std::vector<std::string> names;
  if (gHooks.mainShell == &gNoMain) names.push_back("hooksShell.mainShell");
  if (gHooks.progressWindow == &gNoProgress) names.push_back("hooksShell.progressWindow");
  return names;
}

}  // namespace plat
