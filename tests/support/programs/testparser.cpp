// A stand-in for the outside Latin parser, for the tests: started as "parser IN OUT", it reads
// the word in IN, notes the run (its arguments, one per line) in "runs.log" of its working
// folder, and answers by word: "amo" an analysis ending in a "*" line, "nescio" UNKNOWN,
// "vacuum" nothing, "pendeo" hangs (with a child of its own that hangs too), "args" its
// argument vector; anything else UNKNOWN.
#include <unistd.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::ofstream log("runs.log", std::ios::app);
  log << "run " << argc - 1;
  for (int i = 1; i < argc; ++i) log << " <" << argv[i] << ">";
  log << "\n";
  log.close();
  if (argc != 3) return 2;
  std::ifstream in(argv[1]);
  std::string word;
  std::getline(in, word);
  if (!word.empty() && word.back() == '\r') word.pop_back();
  if (word == "pendeo") {
    if (fork() == 0) pause();
    pause();
  }
  std::ofstream out(argv[2], std::ios::binary);
  if (word == "amo") {
    out << "am.o              V      1 1 PRES ACTIVE  IND 1 S    \r\n"
        << "amo, amare, amavi, amatus  V (1st)   [XXXAO]  \r\n"
        << "love, like; fall in love with;\r\n"
        << "*\r\n";
  } else if (word == "vacuum") {
  } else if (word == "args") {
    for (int i = 0; i < argc; ++i) out << argv[i] << "\r\n";
  } else {
    out << "nescio UNKNOWN\r\n";
  }
  return 0;
}
