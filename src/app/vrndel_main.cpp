// The program block of VrnDel: the same Windows layer and file blocks as Vrn.
#include <cstdio>

#include "foundation/iolib.h"
#include "foundation/reporter.h"
#include "foundation/winsys_system.h"

int main(int argc, char** argv) {
  return RunGuarded([] {
    InitialWinSys();
    InitialIOLib();
    std::printf("VrnDel: unit start-up complete\n");
    VBCloseAll();
    FinalWinSys();
    return 0;
  });
}
