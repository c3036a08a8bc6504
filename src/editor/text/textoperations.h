// The editor's text operations as the program runs them: the checks, search and replace,
// blocks, saving and closing, links and reflow (text/), paragraph formatting and reference
// linking (text/), and the spelling check (spelling/). Each override replaces the neutral
// default of TEditorOperations; what is not overridden keeps it.
#pragma once

#include "editor/window/operations.h"

class TTextOperations : public TEditorOperations {
 public:
  // Checks, search and replace, blocks, documents (checks.cpp, textops.cpp).

  // Paragraph formatting, auto-format's orphans, zeros and footnotes, reference linking
  // (paragraph.cpp, reflinks.cpp).
  // Reflows the paragraph at startRow to the right margin (a dictionary text is sorted
  // instead); 144 when a toggle is unpaired.
  void Edit_FormFmt(TWorkSpace& ws, TStringList& lines, int startRow, std::uint8_t& mode, TNotePtr refVersion,
                    int doHyperText) override;
  // Style 2 normal paragraph, 3 hanging indent, 4 block paragraph.
  void Edit_FormatParagraph(int style, TStringList& lines, int firstRow, int lastRow) override;

  // Spelling (spelling/).
  bool SpellAvailable() override;
  void SpellCheck(TStringList& lines, TNoteType noteType, TNotePtr notePtr) override;
};

// Installs the program's text operations (once; InstallEditorServices calls it).
void InstallTextOperations();
