#include "platform/qt/helpviewer_qt.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextBrowser>

#include <sys/stat.h>

#include <algorithm>

#include "platform/files.h"

namespace plat {
namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The window help was asked for from: the modal dialog that runs, else the active window;
// never the viewer itself.
QWidget* Asker(QWidget* viewer) {
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    if (w && viewer && (w == viewer || viewer->isAncestorOf(w))) continue;
    if (w) return w->window();
  }
  return nullptr;
}

// Puts the viewer, with its frame, inside the work area of its asker's screen: as large as
// it is when that fits, else as large as the area; centred over the asker when it opens, else
// where the user left it, moved in as far as needed.
void KeepOnScreen(QWidget& viewer, QWidget* asker, bool opening) {
  QScreen* screen = asker ? asker->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QSize margins = viewer.frameGeometry().size() - viewer.size();
  if (margins.isNull() && asker) margins = asker->frameGeometry().size() - asker->size();
  const QSize size(std::min(viewer.width(), area.width() - margins.width()),
                   std::min(viewer.height(), area.height() - margins.height()));
  if (size.width() <= 0 || size.height() <= 0) return;
  if (size != viewer.size()) viewer.resize(size);
  QRect frame(viewer.frameGeometry().topLeft(), size + margins);
  if (opening) frame.moveCenter(asker ? asker->frameGeometry().center() : area.center());
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  viewer.winId();
  if (QWindow* native = viewer.windowHandle()) native->setFramePosition(frame.topLeft());
}

}  // namespace

void QtHelpViewer::Own(QWidget* owner) {
  // The viewer stands as a transient of its asker: the window manager keeps it in front of
  // that window, and a modal dialog that asked does not shut it off from keys and mouse.
  // Once the asker is gone the viewer is a window of its own and its page stays.
  browser_->winId();
  if (QWindow* own = browser_->windowHandle()) {
    QWindow* asker = owner ? (owner->winId(), owner->windowHandle()) : nullptr;
    if (own->transientParent() != asker) own->setTransientParent(asker);
  }
}

bool QtHelpViewer::Show(const std::string& page, const std::string& title) {
  if (page.empty() || page.front() != '/' || !IsFile(page)) return false;
  if (!browser_) {
    browser_ = new QTextBrowser;
    browser_->setObjectName("HelpViewer");
    browser_->setAttribute(Qt::WA_DeleteOnClose);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->resize(720, 560);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, browser_, [this](const QUrl& url) {
      if (!url.scheme().isEmpty() && !url.isLocalFile()) return;  // web pages are not opened here
      const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
      if (path.isEmpty()) {
        if (!url.fragment().isEmpty()) browser_->scrollToAnchor(url.fragment());
        return;
      }
      Follow(path.toStdString(), url.fragment());
    });
    root_ = FolderOf(page);
  }
  // A page outside the folder the viewer was opened on starts a new root (another help file).
  if (page.compare(0, root_.size(), root_) != 0) root_ = FolderOf(page);
  QWidget* asker = Asker(browser_);
  Own(asker);
  title_ = QString::fromStdString(title);
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
  ShowTitle();
  KeepOnScreen(*browser_, asker, !browser_->isVisible());
  browser_->show();
  browser_->raise();
  browser_->activateWindow();
  return true;
}

void QtHelpViewer::ShowTitle() {
  // The caption is the shown page's heading: a followed link changes it too.
  const QString own = browser_->documentTitle();
  browser_->setWindowTitle(own.isEmpty() ? title_ : own);
}

void QtHelpViewer::Follow(const std::string& target, const QString& fragment) {
  // Relative links are relative to the current page's folder; both must stay in the root.
  std::string relative = target;
  if (!target.empty() && target.front() == '/') {
    if (target.compare(0, root_.size(), root_) != 0) return;
    relative = target.substr(root_.size());
  } else {
    const std::string current = browser_->source().toLocalFile().toStdString();
    const std::string folder = FolderOf(current);
    if (folder.compare(0, root_.size(), root_) != 0) return;
    relative = folder.substr(root_.size()) + target;
  }
  const std::string path = ConfinedPath(root_, relative);
  if (path.empty()) return;
  const std::string resolved = ResolvePath(path);
  if (!IsFile(resolved)) return;
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(resolved)));
  if (!fragment.isEmpty()) browser_->scrollToAnchor(fragment);
  ShowTitle();
}

void QtHelpViewer::Close() {
  if (browser_) browser_->close();
}

QtHelpViewer& InstallQtHelpViewer() {
  static QtHelpViewer viewer;
  hooksExt().helpViewer = &viewer;
  return viewer;
}

}  // namespace plat
