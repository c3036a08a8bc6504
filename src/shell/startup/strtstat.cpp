#include "shell/startup/strtstat.h"

#include <memory>

#include "foundation/messages/msgs.h"
#include "platform/hooks.h"
#include "platform/hooks_shell.h"

TStringList ProgressTitles;
std::vector<std::uint8_t> ProgressTypes;
TStringList ProgressStatuses;
TStringList* ProgressTitleTexts = nullptr;
bool ProgressSkipFlag = false;

namespace {

std::unique_ptr<TStringList> gTitleTexts;
// Silent entries opened and not yet ended. A silent end must not keep dropping the statuses
// of the visible entry that encloses it.
int gSilentOpen = 0;

plat::ProgressWindow& Window() { return *plat::hooksShell().progressWindow; }

bool Passes(std::uint8_t type) { return ProgressTitleTexts != nullptr || type == 1 || type == 19; }

std::string Title(std::uint8_t type) {
  if (ProgressTitleTexts) {
    const std::size_t i = type;
    return i >= 1 && i <= ProgressTitleTexts->size() ? (*ProgressTitleTexts)[i - 1] : std::string();
  }
  return type == 1 ? "Scanning Drives" : "Program Initialization";
}

class ShellProgress final : public plat::Progress {
 public:
  void Begin(int type, const std::string& name) override {
    if (type >= 0 && type <= 255) ProgressFormBegin(static_cast<std::uint8_t>(type), name);
  }
  void Status(const std::string& text) override { ProgressFormStatus(text); }
  void End(int type) override {
    if (type >= 0 && type <= 255) ProgressFormEnd(static_cast<std::uint8_t>(type));
  }
};
ShellProgress gShellProgress;

}  // namespace

bool ProgressSkip(std::uint8_t type) {
  ProgressSkipFlag = type == 13 || type == 14 || type == 19 || type == 20 || type == 21;
  return ProgressSkipFlag;
}

void ProgressFormBegin(std::uint8_t type, const std::string& name) {
  if (!Passes(type)) return;
  if (ProgressSkip(type)) {
    ++gSilentOpen;
    return;
  }
  plat::ProgressWindow& w = Window();
  w.SetBusyCursor(true);
  if (!w.Exists()) w.Create();
  std::string title = Title(type);
  if (!name.empty()) title += " <" + name + ">";
  ProgressTitles.push_back(title);
  ProgressTypes.push_back(type);
  ProgressStatuses.emplace_back();
  w.SetCaption(title);
  w.ShowInFront();
  ProgressFormStatus(title);
}

void ProgressFormStatus(const std::string& text) {
  plat::ProgressWindow& w = Window();
  if (!w.Exists() || ProgressSkipFlag || ProgressStatuses.empty()) return;
  w.SetBusyCursor(true);
  ProgressStatuses.back() = text;
  w.SetStatus(text);
}

void ProgressFormEnd(std::uint8_t type) {
  if (!Passes(type)) return;
  if (ProgressSkip(type)) {
    if (gSilentOpen > 0) --gSilentOpen;
    ProgressSkipFlag = gSilentOpen > 0;
    return;
  }
  if (ProgressTypes.empty() || ProgressTypes.back() != type) return;
  ProgressTitles.pop_back();
  ProgressTypes.pop_back();
  ProgressStatuses.pop_back();
  plat::ProgressWindow& w = Window();
  if (!ProgressTitles.empty()) {
    w.SetCaption(ProgressTitles.back());
    ProgressFormStatus(ProgressStatuses.back());
  } else {
    w.Destroy();
    w.SetBusyCursor(false);
  }
}

void ProgressFormVisible(bool visible) {
  plat::ProgressWindow& w = Window();
  if (w.Exists()) w.SetVisible(visible);
}

void InitialStartupStatus() {
  gTitleTexts = std::make_unique<TStringList>();
  GetMessageList(16, *gTitleTexts, "");
  ProgressTitleTexts = gTitleTexts.get();
}

void FinalStartupStatus() {
  plat::ProgressWindow& w = Window();
  if (w.Exists()) w.Destroy();
  ProgressTitles.clear();
  ProgressTypes.clear();
  ProgressStatuses.clear();
  ProgressTitleTexts = nullptr;
  gTitleTexts.reset();
}

void ResetStartupStatus() {
  FinalStartupStatus();
  ProgressSkipFlag = false;
  gSilentOpen = 0;
}

void InstallProgressHook() { plat::hooks().progress = &gShellProgress; }
