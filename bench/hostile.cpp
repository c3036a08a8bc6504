// Hostile sizes: a desktop file with the values that once hung or overflowed the start
// (FontSize=100000, IconSize=30000, 20,000 tool-bar buttons, Height=30000000), loaded and
// saved into the program's own main window and child-window manager offscreen, beside the
// same desktop sound; and automation requests at and far over their bounds (a 20 MB request,
// a 100 KB separator), which are refused or cut.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/desktop_fuzz_real.h"
#include "shell/automation/fserver.h"

namespace {

// The corpus desktop with every window kind, one key changed or lines added.
std::string Desktop(int hostile) {
  std::ifstream in(std::string(VRN_TEST_DATA_DIR) + "/desktop-corpus/AllKinds.Usr", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto set = [&text](const std::string& key, const std::string& value) {
    for (std::size_t at = text.find("\n" + key); at != std::string::npos; at = text.find("\n" + key, at + 1)) {
      const std::size_t end = text.find('\r', at);
      text.replace(at + 1 + key.size(), end - at - 1 - key.size(), value);
    }
  };
  switch (hostile) {
    case 1: set("FontSize=", "100000"); break;
    case 2: set("IconSize=", "30000"); break;
    case 3: {
      std::string buttons;
      for (int i = 0; i < 20000; ++i)
        buttons += "FunctionKey=ViewPassage\r\nFunctionHypertext=#Gen 1:" + std::to_string(i % 31 + 1) + "\r\n";
      text.insert(text.find("FunctionKey="), buttons);
      break;
    }
    case 4: set("Height=", "30000000"); break;
    default: break;
  }
  return text;
}

void BM_DesktopLoad(benchmark::State& state) {
  desktopfuzz::EnsureApplication();
  const std::string desktop = Desktop(static_cast<int>(state.range(0)));
  static const char* names[] = {"sound", "FontSize=100000", "IconSize=30000", "20,000 buttons", "Height=30000000"};
  state.SetLabel(names[state.range(0)]);
  for (auto _ : state) {
    const bool ok = desktopfuzz::LoadDesktopReal(reinterpret_cast<const std::uint8_t*>(desktop.data()), desktop.size(),
                                                 desktopfuzz::PrivateRoot());
    if (!ok) state.SkipWithError("the load failed");
  }
}
BENCHMARK(BM_DesktopLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_AutomationRequest(benchmark::State& state) {
  std::string reply;
  ResetServer();
  ExecuteRemoteRequest("OpenServer", reply);
  std::string request;
  switch (state.range(0)) {
    case 0: request = "GetVersionList"; break;
    case 1: request = "Options " + std::string(kMaxRequestBytes - 8, ';'); break;
    case 2: request = "Options " + std::string(100 * 1024, ';'); break;
    default: request = "GetVerseText KJV \"" + std::string(20 * 1024 * 1024, 'x') + "\""; break;
  }
  static const char* names[] = {"short", "64 KB separator (cut to 16 bytes)", "100 KB request (refused)",
                                "20 MB request (refused)"};
  state.SetLabel(names[state.range(0)]);
  for (auto _ : state) {
    ExecuteRemoteRequest(request, reply);
    benchmark::DoNotOptimize(reply.size());
  }
  state.counters["reply bytes"] = static_cast<double>(reply.size());
  ResetServer();
}
BENCHMARK(BM_AutomationRequest)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
