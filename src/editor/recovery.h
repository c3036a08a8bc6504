// The editor at a shutdown that asks nothing (a logout).
#pragma once

// Each workspace's unsaved text is kept as a recovery copy in the user data folder's
// Recovered/ (each named in the start-up log), then the editor closes without a question.
// False when the editor stayed open.
bool EditorKeepUnsavedTextAndClose();
