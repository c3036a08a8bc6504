// The help viewer over Qt: one top-level text browser ("HelpViewer") showing pages of the
// help folder, in front of the window that asked for it (a modal dialog included), captioned
// with the shown page's title. It follows links only to files inside the folder of the first
// page it was given; any other link (another folder, a web address) is not opened.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QTextBrowser>

#include <string>

#include "platform/hooks_ext.h"


namespace plat {

class QtHelpViewer final : public HelpViewer {
 public:
  bool Show(const std::string& page, const std::string& title) override;
  // The open viewer, or null (tests).
  QTextBrowser* Window() const { return browser_; }
  void Close();

 private:
  void Follow(const std::string& target, const QString& fragment);
  void Own(QWidget* owner);
  void ShowTitle();
  QPointer<QTextBrowser> browser_;
  QString title_;     // the caption for a page without a title
  std::string root_;  // the help folder, with a trailing '/'
};

// Installs the one viewer as hooksExt().helpViewer.
QtHelpViewer& InstallQtHelpViewer();

}  // namespace plat
