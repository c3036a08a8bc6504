// The printer test's rules without Qt: a machine that sends a page of turned test patterns to
// "PRN", "Lpt1" and "Lpt2" in turn, each for up to a minute, and stores the one the user saw
// print. The ports are print queues: "PRN" the default queue, "Lpt1" and "Lpt2" the first two
// other queues of the system's list; a port without a queue does not open, so no file ever
// stands in for a printer. The form's timer only drives Tick().
#pragma once

#include <string>
#include <vector>

namespace tstprint {

inline constexpr int kSection = 254;
inline constexpr int kStatusSection = 23;
inline constexpr int kHelpTopic = 119;
inline constexpr int kLines = 45;
inline constexpr int kCountdown = 60;
inline constexpr int kTickMs = 1000;
extern const char kPattern[];  // the 64 characters of the test line

// Line i (1 to 45) of the test page: the pattern turned i - 1 places to the right.
std::string PatternLine(int i);

// The system's print queues.
class TPrintQueues {
 public:
  virtual ~TPrintQueues() = default;
  virtual std::vector<std::string> Queues() = 0;
  virtual std::string DefaultQueue() = 0;
  // Prints the lines as one text job on the queue; false when it cannot be opened.
  virtual bool Print(const std::string& queue, const std::vector<std::string>& lines) = 0;
};

// The queue a port stands for and its index in the list (-1 for "PRN"); false when none.
bool ResolvePort(const std::string& port, const std::vector<std::string>& queues, const std::string& defaultQueue,
                 std::string& queue, int& index);

struct TTstPrinterForm {
  std::string caption, helpText, printerCaption;
  std::string statusTexts[4];
  std::string status;  // PrintStatusLbl
  std::string port;    // the port last tested
  std::string queue;   // its queue ("" when it did not open)
  int queueIndex = -1;
  int countdown = 0;
  int state = 0;
  bool timerOn = false;
  bool closed = false;
};

void FormShow(TTstPrinterForm& form);
void CmdOKClick(TTstPrinterForm& form, TPrintQueues& queues);
// One second of the timer.
void Tick(TTstPrinterForm& form, TPrintQueues& queues);
// Printer OK: the tested port's queue becomes the program's printer and the options are saved.
void CmdPrinterClick(TTstPrinterForm& form);
void CmdCancelClick(TTstPrinterForm& form);

}  // namespace tstprint
