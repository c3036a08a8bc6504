// The program block of VrnDel.
#include <cstdio>

int main(int argc, char** argv) {
  std::printf("VrnDel: unit start-up complete\n");
  return 0;
}
