// The running program's font database on Qt's application fonts.
#pragma once

namespace plat {
// Installs the Qt font database behind plat::fontDatabase().
void InstallQtFontDatabase();
}  // namespace plat
