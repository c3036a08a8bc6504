#include "foundation/ui/uitext.h"

#include "platform/files.h"

QString FromCodePage(const std::string& text) {
  if (auto utf8 = plat::CodePageToUtf8(text, 1252)) return QString::fromStdString(*utf8);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToCodePage(const QString& text) { return plat::Utf8ToCodePageForDisplay(text.toStdString(), 1252); }
