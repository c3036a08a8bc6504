#include "platform/clipboard.h"

#include "platform/windowservices.h"

namespace plat {

void MemoryClipboard::Clear() {
  text_.clear();
  data_.clear();
}

void MemoryClipboard::SetText(const std::string& utf8) {
  Clear();
  text_ = utf8;
}

bool MemoryClipboard::SetData(unsigned format, const std::string& bytes, const std::string& plainUtf8) {
  if (ClipboardFormatName(format).empty()) return false;
  Clear();
  data_[format] = bytes;
  text_ = plainUtf8;
  return true;
}

std::string MemoryClipboard::Data(unsigned format) {
  const auto it = data_.find(format);
  return it == data_.end() ? std::string() : it->second;
}

namespace {
MemoryClipboard gMemory;
Clipboard* gClipboard = &gMemory;
}  // namespace

Clipboard& clipboard() { return *gClipboard; }

void SetClipboard(Clipboard* c) {
  if (c == nullptr) {
    gMemory.Clear();
    c = &gMemory;
  }
  gClipboard = c;
}

}  // namespace plat
