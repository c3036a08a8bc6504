// The text operations the editor's commands call on a workspace: the checks, searching and
// replacing, the block operations, loading, saving, closing, printing, following a link,
// refreshing the display windows, paragraph styles, auto-format and the spelling check.
// Declared once here; the default of each leaves the document as it is, answers false, 0 or -1
// and writes one line to the start-up log. The text-operation units install their own.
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
  virtual void Edit_FormCheck(TWorkSpace& ws);
  virtual bool Edit_DictionaryCheck(TWorkSpace& ws);
  virtual void Edit_FormatInsertCode(TWorkSpace& ws, const std::string& code, bool paired);

  // Reflow, search and replace.
  virtual void Edit_FormFmt(TWorkSpace& ws, TStringList& lines, int startRow, std::uint8_t& mode,
                            TNotePtr refVersion, int doHyperText);
  virtual bool Edit_FormSearchNext(TWorkSpace& ws, const std::string& text);
  virtual bool Edit_FormSearchPrevious(TWorkSpace& ws, const std::string& text);
  virtual void Edit_FormSearchCount(TWorkSpace& ws, const std::string& text);
  virtual bool Edit_FormSearchFix(TWorkSpace& ws, const std::string& find, const std::string& replace);
  virtual bool Edit_FormSearchGlobal(TWorkSpace& ws, const std::string& find, const std::string& replace);

  // Blocks: mode 0 a stream of characters, 1 whole lines, 2 a column block.
  virtual void Edit_FormCutText(int markStart, int markLength, int mode, const TMarkRect& rect,
                                const TStringList& lines, TStringList& cutBuffer);
  virtual void Edit_FormDeleteText(int markStart, int markLength, int mode, const TMarkRect& rect, TStringList& lines);
  virtual void Edit_FormMoveText(int markStart, int markLength, int mode, const TMarkRect& rect, TStringList& lines,
                                 TStringList& cutBuffer);
  virtual bool Edit_FormShiftText(int mode, TMarkRect& rect, TStringList& lines, bool right);
  virtual void Edit_FormPaste(int offset, int insertMode, int mode, const TMarkRect& rect, TStringList& lines,
                              const TStringList& cutBuffer);

  // Documents.
  virtual void Edit_FormInsert(TWorkSpace& ws, int fromFile, TNoteType noteType, TNotePtr notePtr, TInt noteNumber,
                               const std::string& fileName);
  // Saving is not built: false with message 121.
  virtual bool Edit_FormSave(TWorkSpace& ws);
  // True for an unchanged workspace; otherwise (unless read-only) question 298: No closes,
  // Yes saves (and closes only when the save worked).
  virtual bool Edit_FormClose(TWorkSpace& ws, bool ask, bool lastTab);
  virtual void Edit_FormPrint(TWorkSpace& ws);
  virtual int Edit_HyperText(TEditorWindow* editor, const std::string& link, TNoteType noteType, TNotePtr notePtr,
                             TInt noteNumber, int fromTextFile);
  virtual void Edit_NoteUpdt(TWorkSpace& ws);

  // Paragraph styles (2 normal, 3 hanging indent, 4 block) on rows first to last.
  virtual void Edit_FormatParagraph(int style, TStringList& lines, int firstRow, int lastRow);
  // Auto-format: true when the lines were changed; problem lines go to the list.
  virtual bool AutoFormatWeather(TStringList& lines);
  virtual bool AutoFormatInterlinear(TStringList& lines, TInt noteNumber);
  virtual bool AutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems);

  // Spelling: whether a dictionary is there, and the check dialog over the lines.
  virtual bool SpellAvailable();
  virtual void SpellCheck(TStringList& lines, TNoteType noteType, TNotePtr notePtr);
};

// The installed operations; never null.
TEditorOperations& EditorOperations();
// nullptr puts the defaults back.
void SetEditorOperations(TEditorOperations* operations);
// gSpellAvailable of the spelling checker: the installed operations' answer.
bool gSpellAvailable();
