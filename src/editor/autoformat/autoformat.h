// Auto-format: raw text pasted into a workspace turned into module source text.
#pragma once

// True when an associated Apocrypha module exists; otherwise message 320 and false.
bool AutoFormatApocryphaCheck();
