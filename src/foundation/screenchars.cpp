#include "foundation/screenchars.h"

#include "platform/screenfacts.h"

void GetScreenCharacteristicsValues(int value, std::string& text) {
  const plat::ScreenFacts& facts = *plat::screenFacts();
  const plat::WindowFrame frame = facts.MainWindowFrame();
  text = std::to_string(facts.WorkAreaWidth()) + " x " + std::to_string(facts.WorkAreaHeight()) + " " +
         "(T=" + std::to_string(frame.top) + ", " + "L=" + std::to_string(frame.left) + ", " +
         "W=" + std::to_string(frame.width) + ", " + "H=" + std::to_string(frame.height) + ", " +
         "FS=" + std::to_string(value * 100 / 75) + "%)";
}
