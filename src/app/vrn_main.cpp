// The program block of Vrn: the services installed once, the unit start, the single-instance
// guard, the main window and its loop, and what follows the loop.
#include <QtWidgets/QApplication>

#include <cstdio>

#include "compiler/bible/passes.h"
#include "editor/editor.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/data/mds.h"
#include "engine/links/sysdict.h"
#include "engine/search/hotrowsfile.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "foundation/config/cmdline.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/reporter.h"
#include "foundation/system/shelllnk.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/configureusersystem.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/hooks_shell.h"
#include "platform/launcher.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/fontdatabase_qt.h"
#include "platform/qt/helpviewer_qt.h"
#include "platform/inistore.h"
#include "platform/qt/iconcachestyle.h"
#include "platform/qt/media_gst.h"
#include "platform/qt/paintlimits.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/windowservices_qt.h"
#include "setup/cd/ui/maintenancedialogs.h"
#include "shell/links/compilerlinks.h"
#include "shell/dictionary/dictctl.h"
#include "shell/desktops/fontarchive.h"
#include "shell/links/setuplinks.h"
#include "shell/startup/startup.h"
#include "shell/startup/strtstat.h"
#include "shell/automation/ui/csrv.h"
#include "shell/startup/ui/installforms.h"
#include "shell/startup/ui/languageform.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/ui/multinst.h"
#include "setup/install/setupcopy.h"
#include "setup/install/ui/setupforms.h"
#include "shell/startup/ui/setupreadme.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/ui/eventguard.h"
#include "shell/startup/ui/shutdownsignals.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/startup/ui/testhooks.h"
#include "study/media/audio.h"
#include "study/media/ui/multimedia_ui.h"
#include "shell/mainwindow/ui/configurebutton.h"
#include "shell/documents/ui/lineprinter_qt.h"
#include "shell/dialogs/ui/viewerforms.h"

int main(int argc, char** argv) {
  // An exception of an event handler is reported at the loop and the program goes on.
  TVrnApplication app(argc, argv);
  // The windows' class is the one the menu entry names; on Wayland the entry itself.
  QGuiApplication::setApplicationName(setup::kWindowClass);
  QGuiApplication::setDesktopFileName("vorlan-bible");
  plat::InstallIconCacheStyle(app);
  plat::InstallPaintLimits();
  SetCommandLine(argc, argv);
  // The program's icon on every window; without it the title bars show the toolkit's own.
  plat::InstallProgramIcon(app, plat::ProgramFolder());
  // Registering and removing the automation server's activation file needs no window.
  if (argc > 1) {
    if (const int rc = HandleCSrvCommandLine(argv[1], QCoreApplication::applicationFilePath().toStdString(),
                                             argc > 2 ? argv[2] : "");
        rc >= 0)
      return rc;
  }
  return RunGuarded([&] {
    InitialWinSys();
    // The search's hot-token rows are kept per module between sessions.
    if (const std::string cache = XdgCacheHome(); !cache.empty()) hotrows::gFolder = cache + "vorlan-bible/search/";
    // GStreamer starts with the first player; a failure is logged then.
    plat::DeferMediaBackend({}, [](const std::string& failure) { StartupLog("Media: " + failure); });
    InstallAudioServices();
    InstallMultiMedia();
    InstallEditorServices();
    InstallEngineModuleTextServices();
    // Over the engine's: the system dictionary's entries compared without their source mark.
    InstallSystemDictionaryTextServices();
    InstallDataSetSelector();
    InstallCatalogueQueries();
    InstallEngineServices();
    InstallCompilerLinks();
    InstallDictionaryView();
    InstallViewerForms();
    InstallFontArchive();
    plat::InstallQtWindowServices();
    plat::InstallQtFontDatabase();
    static plat::SpawnLauncher launcher;
    plat::launcher() = &launcher;
    static plat::XdgDocumentOpener documents;
    plat::hooksExt().documents = &documents;
    static plat::AccessibilityBusProbe screenReader;
    plat::hooksExt().screenReader = &screenReader;
    plat::InstallQtHelpViewer();
    InstallSetupLinks();
    InstallMaintenanceForms([]() -> QWidget* { return MdiForm ? static_cast<TMdiForm*>(MdiForm) : nullptr; });
    InstallShellForms([]() -> QWidget* { return MdiForm ? static_cast<TMdiForm*>(MdiForm) : nullptr; });
    InstallLanguagePage();
    InstallSetupForms();
    InstallSetupPages();
    setup::InstallSetupServices();
    gConfigureUserSystemRunner = [] {
      TConfigureUserSystem dialog(MdiForm ? static_cast<TMdiForm*>(MdiForm) : nullptr);
      plat::modalRunner()->Run(dialog);
      return !(MdiForm && MdiForm->f.ConfigurationCancelled);
    };
    InstallTestHooks();

    ProgressFormBegin(19, "");
    ProgressFormStatus("Program Unit Initialization Phase");
    if (!InitialVRN()) {
      VBCloseAll();
      FinalWinSys();
      return 0;
    }
    InitialGetText();
    // The automation object's class factory, before the main window exists.
    InitialCSrv();
    TMdiForm* form = nullptr;
    const InstanceRole role = InitialMultInst([&form] {
      if (form) form->SignalMultiInstance();
    });
    form = new TMdiForm;
    InstallConfigureButtonDialog(form);
    InstallLinePrinter(form);
    plat::hooks().mainWindow = form;
    plat::hooksExt().mainFields = form;
    plat::hooksShell().mainShell = form;
    // A running instance that does not answer was reported: this start ends, having failed.
    int rc = role == InstanceRole::Unreachable ? 1 : 0;
    if (role == InstanceRole::First || role == InstanceRole::Unguarded) {
      ProgressFormStatus("Program Configuration and Verification Phase");
      InstallShutdownSignals(*form);
      // An exception that still ends the program (the reporter's own) keeps the desktop.
      gBeforeReporterExit = [] { SaveDesktopBeforeExit(); };
      form->show();
      rc = app.exec();
      gBeforeReporterExit = nullptr;
      FinishSignalledShutdown(*form);
    }
    FinalizeMultInst();
    FinalCSrv();
    plat::ResetHooks();
    plat::ResetHooksExt();
    plat::ResetHooksShell();
    delete form;
    FinalWinSys();
    return rc;
  });
}
