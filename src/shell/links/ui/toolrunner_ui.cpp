#include "shell/links/ui/toolrunner_ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "compiler/driver/ui/systemtoolsdialog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"
#include "setup/maintenance/maintenancehooks.h"

void InstallSystemToolRunner() {
  maintenanceForms().SystemTool = [](const TSystemToolRun& run) {
    auto* dialog = new TSystemToolsDialog(run.tool, run.referenceVersion, true, false, dynamic_cast<QWidget*>(MdiForm));
    TSystemTools& s = dialog->State();
    s.SourcePath = run.source;
    s.DestinationPath = run.destination;
    s.ControlParms = run.parameters;
    s.ControlPath = run.controlPath;
    dialog->SourcePath->setEditText(FromCodePage(run.source));
    dialog->DestinationPath->setEditText(FromCodePage(run.destination));
    dialog->ControlParms->setEditText(FromCodePage(run.parameters));
    dialog->ControlPath->setEditText(FromCodePage(run.controlPath));
    for (QWidget* w : std::initializer_list<QWidget*>{dialog->SourcePath, dialog->DestinationPath, dialog->WorkingPath,
                                                       dialog->ControlParms, dialog->ControlPath})
      w->setEnabled(false);
    QPointer<QWidget> form = dialog;
    ShowForm(form);
  };
}
