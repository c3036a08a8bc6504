// The archive commands of the developer tool:
//   arc-list FIRST-VOLUME
//       the title, the format, then per entry: name, note type, radix, length, stored or
//       compressed, and the CRC result (exit 1 at the first damaged entry)
//   arc-pack FOLDER NAME TYPE TARGET [--title T] [--stored] [--volume BYTES] [--radix R]
//       TYPE 5: every file of FOLDER, as a version backup writes it; TYPE 0-4: every file of
//       the numbered folders FOLDER + NAME + "00" ... "99" of a text module
#pragma once

#include <cstdio>

// argv[0] is "arc-list" or "arc-pack". 0 on success, 1 when the work failed (one line on
// err), 2 for a usage error.
int ArcToolMain(int argc, char** argv, std::FILE* out, std::FILE* err);
