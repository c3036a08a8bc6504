// A file set aside on its way out (a swap's removal, swapjournal.h) goes to the trash under
// the name and place of the file it stood for, as that file itself would have gone. Beside
// SendToRecycleBin in winsys_files.cpp.
#pragma once

#include <string>

bool SendToRecycleBin(const std::string& path, const std::string& originalPath);
