// The editor's text operations as the program runs them: the checks, search and replace,
// blocks, saving and closing, links and reflow (text/), paragraph formatting and reference
// linking (text/), and the spelling check (spelling/); EditorOperations() answers them unless a
// test put others in their place.
#pragma once

#include "editor/window/operations.h"

class TTextOperations : public TEditorOperations {
 public:
  // Checks, search and replace, blocks, documents (checks.cpp, textops.cpp).
  void Edit_FormCheck(TWorkSpace& ws) override;
  bool Edit_DictionaryCheck(TWorkSpace& ws) override;
  void Edit_FormatInsertCode(TWorkSpace& ws, const std::string& code, bool paired) override;
  bool Edit_FormSearchNext(TWorkSpace& ws, const std::string& text) override;
  bool Edit_FormSearchPrevious(TWorkSpace& ws, const std::string& text) override;
  void Edit_FormSearchCount(TWorkSpace& ws, const std::string& text) override;
  bool Edit_FormSearchFix(TWorkSpace& ws, const std::string& find, const std::string& replace) override;
  bool Edit_FormSearchGlobal(TWorkSpace& ws, const std::string& find, const std::string& replace) override;
  void Edit_FormCutText(int markStart, int markLength, int mode, const TMarkRect& rect, const TStringList& lines,
                        TStringList& cutBuffer) override;
  void Edit_FormDeleteText(int markStart, int markLength, int mode, const TMarkRect& rect,
                           TStringList& lines) override;
  void Edit_FormMoveText(int markStart, int markLength, int mode, const TMarkRect& rect, TStringList& lines,
                         TStringList& cutBuffer) override;
  bool Edit_FormShiftText(int mode, TMarkRect& rect, TStringList& lines, bool right) override;
  void Edit_FormPaste(int offset, int insertMode, int mode, const TMarkRect& rect, TStringList& lines,
                      const TStringList& cutBuffer) override;
  void Edit_FormInsert(TWorkSpace& ws, int fromFile, TNoteType noteType, TNotePtr notePtr, TInt noteNumber,
                       const std::string& fileName) override;
  bool Edit_FormSave(TWorkSpace& ws) override;
  bool Edit_FormClose(TWorkSpace& ws, bool ask, bool lastTab) override;
  void Edit_FormPrint(TWorkSpace& ws) override;
  int Edit_HyperText(TEditorWindow* editor, const std::string& link, TNoteType noteType, TNotePtr notePtr,
                     TInt noteNumber, int fromTextFile) override;
  void Edit_NoteUpdt(TWorkSpace& ws) override;

  // Paragraph formatting, auto-format's orphans, zeros and footnotes, reference linking
  // (paragraph.cpp, reflinks.cpp).
  // Reflows the paragraph at startRow to the right margin (a dictionary text is sorted
  // instead); 144 when a toggle is unpaired.
  void Edit_FormFmt(TWorkSpace& ws, TStringList& lines, int startRow, std::uint8_t& mode, TNotePtr refVersion,
                    int doHyperText) override;
  // Style 2 normal paragraph, 3 hanging indent, 4 block paragraph.
  void Edit_FormatParagraph(int style, TStringList& lines, int firstRow, int lastRow) override;

  // Auto-format (autoformat/autoformat.cpp): Style 0; an HTML text goes to the importer.
  bool AutoFormatWeather(TStringList& lines) override;
  bool AutoFormatInterlinear(TStringList& lines, TInt noteNumber) override;
  bool AutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems) override;

  // Spelling (spelling/).
  bool SpellAvailable() override;
  void SpellCheck(TStringList& lines, TNoteType noteType, TNotePtr notePtr) override;
};
