// The edit box as the editor's window-free half sees it: plain text in the box's code page with
// CR LF line ends, a selection, a first visible line. The form implements it over its rich-text
// box; tests replace it.
#pragma once

#include <string>

#include "foundation/basetypes.h"

class TEditBox {
 public:
  virtual ~TEditBox() = default;
  virtual std::string Text() const = 0;
  // Loads the text whole; false (the box left empty) when it cannot be: longer than the box's
  // limit, or holding a character the box's code page cannot show.
  virtual bool Load(const std::string& text) = 0;
  virtual void Clear() = 0;
  // The lines of the text (a final line end adds no empty line).
  virtual int LineCount() const = 0;
  virtual std::string Line(int index) const = 0;
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelection(int start, int length) = 0;
  virtual int FirstVisibleLine() const = 0;
  // Scrolls so that the line is the first visible one.
  virtual void ScrollToLine(int line) = 0;
  virtual void ScrollCaret() = 0;
  // The lines the box shows at once.
  virtual int VisibleLines() const = 0;
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool on) = 0;
  virtual void SetFocus() {}
};
