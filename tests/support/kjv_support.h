// What the whole-KJV engine tests share: both KJV modules built by our tools once per test
// suite (support/kjvmodules.h) and catalogued for every test as the Bible versions "KJV"
// (note pointer 0) and "KJVS" (1).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/references_support.h"
#include "support/kjvmodules.h"

namespace kjvtest {

class KjvTest : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }
  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(Plain().failure.empty()) << Plain().failure;
    ASSERT_TRUE(Strongs().failure.empty()) << Strongs().failure;
    ASSERT_EQ(Add("KJV", 0, Plain().folder, 1), 0);
    ASSERT_EQ(Add("KJVS", 0, Strongs().folder, 1), 1);
  }
  static const vrntest::KjvModule& Plain() { return built_->modules.plain; }
  static const vrntest::KjvModule& Strongs() { return built_->modules.strongs; }

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvPair modules = vrntest::BuildBothKjv(vrntest::KjvPlacesOfThisBuild(), box.root());
  };
  static inline std::unique_ptr<Built> built_;
};

}  // namespace kjvtest
