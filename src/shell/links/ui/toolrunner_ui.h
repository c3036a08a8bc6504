// The System Tools runs the conversion tools start: each in a System Tools dialog of its own,
// auto-run, its boxes filled and disabled, shown modally over the main window.
#pragma once

void InstallSystemToolRunner();
