#include "setup/diagnostics/tstprint.h"

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "setup/maintenance/maintenancehooks.h"

namespace tstprint {

const char kPattern[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,";

std::string PatternLine(int i) {
  const std::string pattern = kPattern;
  const std::size_t n = static_cast<std::size_t>(i - 1) % pattern.size();
  return (pattern.substr(pattern.size() - n) + pattern).substr(0, pattern.size());
}

bool ResolvePort(const std::string& port, const std::vector<std::string>& queues, const std::string& defaultQueue,
                 std::string& queue, int& index) {
  queue.clear();
  index = -1;
  if (CompareFileName(port, "PRN") == 0) {
    queue = defaultQueue;
    return !queue.empty();
  }
  const int wanted = CompareFileName(port, "Lpt1") == 0 ? 0 : CompareFileName(port, "Lpt2") == 0 ? 1 : -1;
  if (wanted < 0) return false;
  int other = 0;
  for (std::size_t i = 0; i < queues.size(); ++i) {
    if (queues[i] == defaultQueue) continue;
    if (other++ == wanted) {
      queue = queues[i];
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

namespace {

void TestPort(TTstPrinterForm& form, TPrintQueues& queues, const std::string& port) {
  form.port = port;
  form.countdown = kCountdown;
  std::string queue;
  int index = -1;
  bool opened = ResolvePort(port, queues.Queues(), queues.DefaultQueue(), queue, index);
  if (opened) {
    std::vector<std::string> lines;
    for (int i = 1; i <= kLines; ++i) lines.push_back(PatternLine(i));
    opened = queues.Print(queue, lines);
  }
  form.queue = opened ? queue : "";
  form.queueIndex = opened ? index : -1;
  if (!opened) {
    StartupLog("TstPrinter: " + port + " has no printer");
    form.countdown = 1;
  }
  form.timerOn = true;
}

}  // namespace

void FormShow(TTstPrinterForm& form) {
  GetMessage(kSection, form.caption);
  GetMessage(0, form.helpText);
  GetMessage(0, form.printerCaption);
  CheckExcessMessageLines();
  std::string skipped;
  GetMessage(kStatusSection, skipped);
  for (std::string& s : form.statusTexts) GetMessage(0, s);
  CheckExcessMessageLines();
  form.state = 0;
}

void CmdOKClick(TTstPrinterForm& form, TPrintQueues& queues) {
  form.timerOn = false;
  form.state = 1;
  TestPort(form, queues, "PRN");
}

void Tick(TTstPrinterForm& form, TPrintQueues& queues) {
  if (!form.timerOn) return;
  form.timerOn = false;
  --form.countdown;
  if (form.countdown <= 0) {
    switch (form.state) {
      case 1:
        TestPort(form, queues, "Lpt1");
        form.state = 2;
        return;
      case 2:
        TestPort(form, queues, "Lpt2");
        form.state = 3;
        return;
      case 3:
        form.status = form.statusTexts[3];  // finished: the timer stays off
        return;
      default:
        return;
    }
  }
  if (form.state >= 1 && form.state <= 3)
    form.status = form.statusTexts[form.state - 1] + " " + std::to_string(form.countdown);
  form.timerOn = true;
}

void CmdPrinterClick(TTstPrinterForm& form) {
  form.timerOn = false;
  if (!form.queue.empty()) {
    gOpt.Printer = form.queue;
    gOpt.PrinterIndex = form.queueIndex;
    maintenanceHost().OptSave();
  } else {
    StartupLog("TstPrinter: no printer printed; the printer stays " + gOpt.Printer);
  }
  form.closed = true;
}

void CmdCancelClick(TTstPrinterForm& form) {
  form.timerOn = false;
  form.closed = true;
}

}  // namespace tstprint
