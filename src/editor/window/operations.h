// The text operations the editor's commands call on a workspace: the checks, searching and
// replacing, the block operations, loading, saving, closing, printing, following a link,
// refreshing the display windows, paragraph styles, auto-format and the spelling check.
// Declared once here so that the window's half depends on no text unit; the program's own are
// TTextOperations (editor/text/textoperations.h), and a test may put others in their place.
#pragma once

#include <cstdint>
#include <string>

#include "editor/window/workspace.h"
#include "foundation/basetypes.h"

// The marked block of the Cut group: rows first to last (0-based), columns from FirstColumn
// (1-based) for Width.
struct TMarkRect {
  int LastRow = 0, FirstColumn = 1, Width = 0, FirstRow = 0;
  bool operator==(const TMarkRect&) const = default;
};

class TEditorWindow;

class TEditorOperations {
 public:
  virtual ~TEditorOperations() = default;

  // Checks (the Check group, the FontStyle group's codes).
  virtual void Edit_FormCheck(TWorkSpace& ws) = 0;
  virtual bool Edit_DictionaryCheck(TWorkSpace& ws) = 0;
  virtual void Edit_FormatInsertCode(TWorkSpace& ws, const std::string& code, bool paired) = 0;

  // Reflow, search and replace.
  virtual void Edit_FormFmt(TWorkSpace& ws, TStringList& lines, int startRow, std::uint8_t& mode,
                            TNotePtr refVersion, int doHyperText) = 0;
  virtual bool Edit_FormSearchNext(TWorkSpace& ws, const std::string& text) = 0;
  virtual bool Edit_FormSearchPrevious(TWorkSpace& ws, const std::string& text) = 0;
  virtual void Edit_FormSearchCount(TWorkSpace& ws, const std::string& text) = 0;
  virtual bool Edit_FormSearchFix(TWorkSpace& ws, const std::string& find, const std::string& replace) = 0;
  virtual bool Edit_FormSearchGlobal(TWorkSpace& ws, const std::string& find, const std::string& replace) = 0;

  // Blocks: mode 0 a stream of characters, 1 whole lines, 2 a column block.
  virtual void Edit_FormCutText(int markStart, int markLength, int mode, const TMarkRect& rect,
                                const TStringList& lines, TStringList& cutBuffer) = 0;
  virtual void Edit_FormDeleteText(int markStart, int markLength, int mode, const TMarkRect& rect, TStringList& lines) = 0;
  virtual void Edit_FormMoveText(int markStart, int markLength, int mode, const TMarkRect& rect, TStringList& lines,
                                 TStringList& cutBuffer) = 0;
  virtual bool Edit_FormShiftText(int mode, TMarkRect& rect, TStringList& lines, bool right) = 0;
  virtual void Edit_FormPaste(int offset, int insertMode, int mode, const TMarkRect& rect, TStringList& lines,
                              const TStringList& cutBuffer) = 0;

  // Documents.
  virtual void Edit_FormInsert(TWorkSpace& ws, int fromFile, TNoteType noteType, TNotePtr notePtr, TInt noteNumber,
                               const std::string& fileName) = 0;
  // True when the workspace was written; otherwise false with its message.
  virtual bool Edit_FormSave(TWorkSpace& ws) = 0;
  // True for an unchanged workspace; otherwise (unless read-only) question 298: No closes,
  // Yes saves (and closes only when the save worked).
  virtual bool Edit_FormClose(TWorkSpace& ws, bool ask, bool lastTab) = 0;
  virtual void Edit_FormPrint(TWorkSpace& ws) = 0;
  virtual int Edit_HyperText(TEditorWindow* editor, const std::string& link, TNoteType noteType, TNotePtr notePtr,
                             TInt noteNumber, int fromTextFile) = 0;
  virtual void Edit_NoteUpdt(TWorkSpace& ws) = 0;

  // Paragraph styles (2 normal, 3 hanging indent, 4 block) on rows first to last.
  virtual void Edit_FormatParagraph(int style, TStringList& lines, int firstRow, int lastRow) = 0;
  // Auto-format: true when the lines were changed; problem lines go to the list.
  virtual bool AutoFormatWeather(TStringList& lines) = 0;
  virtual bool AutoFormatInterlinear(TStringList& lines, TInt noteNumber) = 0;
  virtual bool AutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems) = 0;

  // Spelling: whether a dictionary is there, and the check dialog over the lines.
  virtual bool SpellAvailable() = 0;
  virtual void SpellCheck(TStringList& lines, TNoteType noteType, TNotePtr notePtr) = 0;
};

// The operations in use: the program's own unless a test put others in their place; never null.
TEditorOperations& EditorOperations();
// The program's own text operations (editor/text/textoperations.cpp).
TEditorOperations& ProgramTextOperations();
// nullptr puts the program's own back.
void SetEditorOperations(TEditorOperations* operations);
// gSpellAvailable of the spelling checker: the installed operations' answer.
bool gSpellAvailable();
