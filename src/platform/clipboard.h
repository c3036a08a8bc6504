// The system clipboard. Texts are UTF-8; data of a registered format (RegisterClipboardFormat,
// windowservices.h) is the bytes the format holds. The default keeps everything in memory, for
// tests and for a program without a display; platform_qt installs QClipboard
// (plat::InstallQtClipboard), which offers "Rich Text Format" as text/rtf and text/richtext.
#pragma once

#include <map>
#include <string>

namespace plat {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void Clear() = 0;
  // The plain text the clipboard holds; "" when none.
  virtual std::string Text() = 0;
  // Replaces what the clipboard holds by plain text.
  virtual void SetText(const std::string& utf8) = 0;
  // Replaces what the clipboard holds by data of a registered format with a plain text
  // beside it for the programs that take no such format. False for a format not registered.
  virtual bool SetData(unsigned format, const std::string& bytes, const std::string& plainUtf8) = 0;
  // The data of a format; "" when the clipboard holds none.
  virtual std::string Data(unsigned format) = 0;
};

// The in-memory clipboard.
class MemoryClipboard final : public Clipboard {
 public:
  void Clear() override;
  std::string Text() override { return text_; }
  void SetText(const std::string& utf8) override;
  bool SetData(unsigned format, const std::string& bytes, const std::string& plainUtf8) override;
  std::string Data(unsigned format) override;

 private:
  std::string text_;
  std::map<unsigned, std::string> data_;
};

// The installed clipboard; never null.
Clipboard& clipboard();
// nullptr puts the in-memory default back, emptied.
void SetClipboard(Clipboard* clipboard);

}  // namespace plat
