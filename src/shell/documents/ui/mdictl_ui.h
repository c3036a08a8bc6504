// The manager's Qt half: the document windows of a main window's QMdiArea as the manager
// (shell/documents/mdictl.h) sees them, the child-window interface the rest of the shell uses
// (shell/documents/childwin.h), the call layer's question for the active window's kind and the main
// window's prefix routine. The main window installs them when it is made, unless a test put
// its own child-window interface in place first.
#pragma once

class TMdiForm;

// Installs the manager over the window's area; false (nothing installed) when another
// child-window interface is in place.
bool InstallMdiCtl(TMdiForm& form);
// Takes them away again when they belong to this window.
void RemoveMdiCtl(TMdiForm& form);

// A member of the main window: installs at its creation, removes at its end.
class TMdiCtlInstaller {
 public:
  explicit TMdiCtlInstaller(TMdiForm& form) : form_(form) { InstallMdiCtl(form); }
  ~TMdiCtlInstaller() { RemoveMdiCtl(form_); }
  TMdiCtlInstaller(const TMdiCtlInstaller&) = delete;
  TMdiCtlInstaller& operator=(const TMdiCtlInstaller&) = delete;

 private:
  TMdiForm& form_;
};
