#include "foundation/dlltypes.h"

#include <string>

#include "foundation/messages/errors.h"

TCharacterMap gDosToWinMap{};
TCharacterMap gWinToDosMap{};

const std::array<std::array<std::uint8_t, 2>, kDosWinPairCount> gDosWinPairs = {{
    {20, 182},  {128, 199}, {129, 252}, {130, 233}, {131, 226}, {132, 228}, {133, 224}, {134, 229}, {135, 231},
    {136, 234}, {137, 235}, {138, 232}, {139, 239}, {140, 238}, {141, 236}, {142, 196}, {143, 197}, {144, 201},
    {145, 230}, {146, 198}, {147, 244}, {148, 246}, {149, 242}, {150, 251}, {151, 249}, {152, 255}, {153, 214},
    {154, 220}, {155, 248}, {156, 163}, {157, 216}, {160, 225}, {161, 237}, {162, 243}, {163, 250}, {164, 241},
    {165, 209}, {166, 170}, {167, 186}, {168, 191}, {173, 161}, {174, 171}, {175, 187}, {225, 223},
}};

void InitTables(int pair, int dosCode, int winCode) {
  const auto dos = static_cast<std::uint8_t>(dosCode);
  const auto win = static_cast<std::uint8_t>(winCode);
  if (gDosToWinMap[dos] != 0 || gWinToDosMap[win] != 0)
    Signal("DllTypes:InitTables - Duplicate Mapping Enter: " + std::to_string(pair) + " " +
           std::to_string(dosCode) + " " + std::to_string(winCode));
  gDosToWinMap[dos] = win;
  gWinToDosMap[win] = dos;
}

void InitialDLLTypes() {
  gDosToWinMap.fill(0);
  gWinToDosMap.fill(0);
  for (int i = 0; i < kDosWinPairCount; ++i) InitTables(i + 1, gDosWinPairs[i][0], gDosWinPairs[i][1]);
  for (int i = 0; i < 256; ++i) {
    if (gDosToWinMap[i] == 0) gDosToWinMap[i] = static_cast<std::uint8_t>(i);
    if (gWinToDosMap[i] == 0) gWinToDosMap[i] = static_cast<std::uint8_t>(i);
  }
  gDosToWinMap[255] = 32;
}
