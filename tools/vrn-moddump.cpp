// Developer tool (not shipped): what the engine reads from a module folder.
//   vrn-moddump FOLDER [verse N | word W | strongs S]
#include <iostream>

#include "moddump.h"

int main(int argc, char** argv) {
  return moddump::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
