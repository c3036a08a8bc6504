// A private HOME and XDG tree per test, so nothing a test does reaches the real user's files.
#pragma once

#include <string>

namespace vrntest {

class Sandbox {
 public:
  Sandbox();   // makes a fresh temp folder and points HOME and the XDG variables into it
  ~Sandbox();  // removes it and restores the variables
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& root() const { return root_; }  // with trailing '/'
  // Makes root()+relative (with parents) and answers it with a trailing '/'.
  std::string Dir(const std::string& relative) const;
  // Writes a file (parents made) and answers its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  static std::string Read(const std::string& path);

 private:
  std::string root_;
  struct Saved {
    std::string name, value;
    bool had;
  };
  Saved saved_[6];
};

}  // namespace vrntest
