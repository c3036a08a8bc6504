// The trash entry of a replacement: what is put in the trash is a hard link or a folder set
// aside beside its original under another name, and the entry takes the original's name and
// place, which a restore puts back. Defined with SendToRecycleBin (winsys_files.cpp).
#pragma once

#include <string>

bool SendToRecycleBinAs(const std::string& path, const std::string& original);
