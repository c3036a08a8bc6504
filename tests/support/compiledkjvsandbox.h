// A library sandbox whose main version "KJV" is the whole KJV as our tools compile it, built
// once per test program (outside any test's own sandbox) and kept until the program ends.
#pragma once

#include <string>

#include "support/kjvmodules.h"
#include "support/librarysandbox.h"
#include "support/sandbox.h"

namespace vrntest {

class CompiledKjvSandbox : public LibrarySandbox {
 protected:
  static const KjvModule& CompiledKjv() {
    static Sandbox box;
    static const KjvModule kjv = BuildKjv(KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
    return kjv;
  }
  static void SetUpTestSuite() { CompiledKjv(); }
  std::string MainVersionFolder() const override { return CompiledKjv().folder; }
  void SetUp() override {
    ASSERT_TRUE(CompiledKjv().failure.empty()) << CompiledKjv().failure;
    LibrarySandbox::SetUp();
  }
};

}  // namespace vrntest
