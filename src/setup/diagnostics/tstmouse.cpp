#include "setup/diagnostics/tstmouse.h"

#include "foundation/messages/msgs.h"

namespace tstmouse {

bool PressCounts(int panel, const TPressState& s) {
  if (s.shift || s.alt || s.ctrl || s.middle) return false;
  switch (panel) {
    case kTstLeft: return s.left && !s.right && !s.dbl;
    case kTstRight: return !s.left && s.right && !s.dbl;
    case kTstLeftRight: return s.left && s.right && !s.dbl;
    case kTstLeftDbl: return s.left && !s.right && s.dbl;
    case kTstRightDbl: return !s.left && s.right && s.dbl;
    case kTstLeftRightDbl: return s.left && s.right && s.dbl;
    default: return false;
  }
}

std::string KeyText(int key, bool shift, bool alt, bool ctrl) {
  std::string text = "  Key: " + std::to_string(key) + " [";
  if (shift) text += "ssShift, ";
  if (alt) text += "ssAlt, ";
  if (ctrl) text += "ssCtrl, ";
  if (!shift && !alt && !ctrl) return text.substr(0, text.size() - 2);
  return text.substr(0, text.size() - 2) + "]";
}

std::string TypedText(const std::string& panel, const std::string& character) {
  return panel + " <" + character + ">";
}

std::string MoveCaption(const std::string& base, int x, int y) {
  return base + " " + std::to_string(x) + " " + std::to_string(y);
}

void FormShow(TTestMouseForm& form) {
  GetMessage(kSection, form.baseTitle);
  form.caption = form.baseTitle;
  for (std::string& c : form.panelCaptions) GetMessage(0, c);
  CheckExcessMessageLines();
  CmdOKClick(form);
}

void CmdOKClick(TTestMouseForm& form) {
  for (int& c : form.counters) c = 0;
}

bool MouseDown(TTestMouseForm& form, int panel, const TPressState& state) {
  if (panel < 0 || panel >= kPanels || !PressCounts(panel, state)) return false;
  ++form.counters[panel];
  return true;
}

}  // namespace tstmouse
