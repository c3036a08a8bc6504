// What the setup phase needs of its forms: boxes, the backdrop, the three pages and the copy
// page's progress. The forms of src/setup/ui implement it; tests script it. The default never
// blocks: its boxes go to the program's message dialog, the backdrop and the copy page run
// their work at once, the folder page answers Exit.
#pragma once

#include <functional>
#include <string>

class TLanguageTable;

namespace setup {

struct TSetupDirectoryState;

enum class TBoxKind { Error, Warning, Information, Question, RetryCancel };
enum class TBackdropColour { Blue, Yellow, Green, Red };

class TSetupUi {
 public:
  virtual ~TSetupUi() = default;
  // True for OK (a plain box), Yes or Retry.
  virtual bool Box(const std::string& text, const std::string& caption, TBoxKind kind);
  // Shows the backdrop (blue, empty caption) as the main form and returns once it closed; its
  // first activation, queued after it is shown, runs `setUpRtn` and closes it.
  virtual void RunBackdrop(const std::function<void()>& setUpRtn) { setUpRtn(); }
  virtual void Backdrop(TBackdropColour colour) {}
  virtual void BackdropCaption(const std::string& caption) {}
  // The language page, shown modally when the table offers more than one language.
  virtual void LanguagePage(TLanguageTable& table);
  // The folder page, modal: OK and Exit run the state's handlers; true when it closed by OK.
  virtual bool DirectoryPage(TSetupDirectoryState& state) { return false; }
  // The copy page, modal: its activation runs `run`, then it closes itself.
  virtual void CopyPage(const std::function<void()>& run) { run(); }
  // The copy has committed: from now on the copy page's button finishes the setup.
  virtual void Committed() {}
  virtual void Gauge(int percent) {}
  virtual void SourcePath(const std::string& text) {}
  virtual void DestinationPath(const std::string& text) {}
  // Lets pending messages run.
  virtual void ProcessMessages() {}
};

TSetupUi& setupUi();
void SetSetupUi(TSetupUi* ui);  // nullptr: the default

}  // namespace setup
