#include "platform/screenfacts.h"

namespace plat {
namespace {

class FixedScreenFacts final : public ScreenFacts {
 public:
  int WorkAreaWidth() const override { return 1280; }
  int WorkAreaHeight() const override { return 984; }
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
  WindowFrame MainWindowFrame() const override { return {0, 0, 1152, 885}; }
};

FixedScreenFacts gFixed;

}  // namespace

ScreenFacts*& screenFacts() {
  static ScreenFacts* installed = &gFixed;
  return installed;
}

void ResetScreenFacts() { screenFacts() = &gFixed; }

}  // namespace plat
