// The input histories at the Qt boundary: a combo box filled from one history.
#pragma once

class QComboBox;

// Fills the editable combo box from history type (newest first): its present text is kept
// (trimmed), or, when it was empty, the newest entry becomes the text; the text is then
// selected and the box's text-change signal fires once. The read cursors of every history are
// reset before and after.
void KeyLoadComboBox(QComboBox* combo, int type);
