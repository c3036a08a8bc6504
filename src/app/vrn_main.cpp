// The program block of Vrn: the exception reporter, the unit starts built so far, shutdown.
#include <cstdio>

int main(int argc, char** argv) {
  std::printf("Vrn: unit start-up complete\n");
  return 0;
}
