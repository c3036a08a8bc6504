#include "shell/documents/ui/printforms.h"

#include "foundation/vrntypes.h"
#include "shell/documents/disptxt.h"
#include "shell/documents/lineprint.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menutable.h"
#include "shell/documents/mwpcntrl.h"
#include "shell/mainwindow/status.h"
#include "study/clipboard/clpbrd.h"
#include "shell/mainwindow/ui/metrics_qt.h"
#include "study/printing/printjob.h"
#include "study/printing/ui/printer_ui.h"
#include "study/printing/ui/printrtf_ui.h"

void InstallPrintForms() {
  Print::TPrintHooks& h = Print::PrintHooks();
  h.Header = [](const TAltVersion& alternates, TNotePtr version) {
    TQtFontMetrics metrics(nullptr);
    std::string text;
    MWPBox_BuildRTFHeader(metrics, true, gOpt.PrinterFontName, text, 0, alternates, version, gOpt.PrinterFontStyle,
                          gOpt.PrinterFontSize, gOpt.PrinterFixedFontCharSet, gOpt.PrinterFontCharSet,
                          gOpt.PrinterFixedFontName);
    return text;
  };
  h.MarginCodes = [](bool twoColumns) {
    std::string codes;
    GetRtfCodesForMarginSettings(twoColumns, codes);
    return codes;
  };
  h.ClipPutRTF = [](const std::string& rtf) { ClipPutRTF(rtf); };
  h.ClipPasteIntoWordProcessor = [] { return ClipPasteIntoWordProcessor(); };
  h.MakeRenderer = []() -> std::shared_ptr<PrntRTF::TPrintRTF> {
    // The renderer shares the life of its printer and canvas.
    std::shared_ptr<PrntRTF::TPrintJobPrinter> printer = PrntRTF::CreatePrintRTF();
    if (!printer) return nullptr;
    return std::shared_ptr<PrntRTF::TPrintRTF>(printer, &printer->Renderer());
  };
  // Printed verses are labelled as the windows label them: a passage by verse number, a
  // note's cross-reference verses in the main window's reference style.
  h.TextLayout = [] { return DispTxt_Layout(TMdiChildFields{}); };
  h.XrefLayout = [] { return MdiForm ? MdiForm->f.ShortBookNames : 1; };
  h.RefreshStatus = [] { StatusUpDt(); };
}

void RunPrinterDialog(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                      const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                      TNotePtr notePtr) {
  Print::TPrinterState& state = Print::PrinterState();
  TMdiFormFields* f = MdiForm ? &MdiForm->f : nullptr;
  if (f) {
    state.PrinterOutput = f->PrinterOutput;
    state.PrinterOutputFile = f->PrinterOutputFile;
    state.PrinterModules = f->PrinterModules;
  }
  TMenuModel* menu = MdiForm ? MdiForm->Menu() : nullptr;
  state.ParagraphMode = menu && menu->HasItem(miOptionsParagraphMode) && menu->Checked(miOptionsParagraphMode);
  ShowPrinterDialog(kind, noteType, alternates, displayOptions, verseList, pageTitle, rangeText, notePtr);
  if (MdiForm) {
    f = &MdiForm->f;
    f->PrinterOutput = state.PrinterOutput;
    f->PrinterOutputFile = state.PrinterOutputFile;
    f->PrinterModules = state.PrinterModules;
  }
}
