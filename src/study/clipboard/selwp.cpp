#include "study/clipboard/selwp.h"

#include "study/links/shellhooks.h"

namespace {

std::string gDefault;
bool gChosen = false;
std::string gNoWordProcessor;
TWordProcessorChooser gNoChooser;
TWordProcessorChooser* gChooser = &gNoChooser;

}  // namespace

void GetDefaultWordProcessor(std::string& name) { name = gChosen && gDefault != gNoWordProcessor ? gDefault : ""; }

void ClearDefaultWordProcessor() {
  gDefault.clear();
  gChosen = false;
}

bool QueryForWordProcessor() { return StudyShell::shell().AutomaticPasteIntoWordProcessor() && !gChosen; }

void SetDefaultWordProcessor(const std::string& name) {
  gDefault = name;
  gChosen = true;
}

bool WordProcessorChosen() { return gChosen; }

const std::string& NoWordProcessorText() { return gNoWordProcessor; }
void SetNoWordProcessorText(const std::string& text) { gNoWordProcessor = text; }

TWordProcessorChooser*& WordProcessorChooser() { return gChooser; }

void ResetSelWp() {
  ClearDefaultWordProcessor();
  gNoWordProcessor.clear();
  gChooser = &gNoChooser;
}
