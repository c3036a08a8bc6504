// The string list of note and dictionary text: lines of text, each of which may carry a
// verse list (the cross references a line stands for). A line without one has an empty
// Verses array; a carried list has its count in element 0.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/basetypes.h"

struct TVerseStringItem {
  std::string Text;
  TVerseListArray Verses;  // empty: no verse list
};

class TVerseStringList {
 public:
  TVerseStringList() = default;
  explicit TVerseStringList(const TStringList& lines) { Assign(lines); }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  std::string& operator[](int i) { return items_[static_cast<std::size_t>(i)].Text; }
  const std::string& operator[](int i) const { return items_[static_cast<std::size_t>(i)].Text; }
  const std::string& Last() const { return items_.back().Text; }

  bool HasObject(int i) const { return !items_[static_cast<std::size_t>(i)].Verses.empty(); }
  TVerseListArray& Object(int i) { return items_[static_cast<std::size_t>(i)].Verses; }
  const TVerseListArray& Object(int i) const { return items_[static_cast<std::size_t>(i)].Verses; }
  void SetObject(int i, TVerseListArray verses) { items_[static_cast<std::size_t>(i)].Verses = std::move(verses); }

  void Add(std::string text, TVerseListArray verses = {}) { items_.push_back({std::move(text), std::move(verses)}); }
  void Insert(int i, std::string text, TVerseListArray verses = {}) {
    items_.insert(items_.begin() + i, TVerseStringItem{std::move(text), std::move(verses)});
  }
  void Delete(int i) { items_.erase(items_.begin() + i); }
  void Clear() { items_.clear(); }

  void Assign(const TStringList& lines) {
    items_.clear();
    items_.reserve(lines.size());
    for (const std::string& line : lines) items_.push_back({line, {}});
  }
  TStringList Strings() const {
    TStringList out;
    out.reserve(items_.size());
    for (const TVerseStringItem& item : items_) out.push_back(item.Text);
    return out;
  }
  // The lines joined, each followed by CR LF (the Text property of a list).
  std::string Text() const {
    std::string out;
    for (const TVerseStringItem& item : items_) {
      out += item.Text;
      out += "\r\n";
    }
    return out;
  }

  std::vector<TVerseStringItem>& Items() { return items_; }
  const std::vector<TVerseStringItem>& Items() const { return items_; }

 private:
  std::vector<TVerseStringItem> items_;
};
