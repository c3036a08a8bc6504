#include "shell/mainwindow/ui/mainmenu.h"

#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "foundation/messages/help.h"
#include "foundation/ui/uitext.h"

TMainMenu::TMainMenu(QMainWindow& window) : QObject(&window) {
  setObjectName("MainMenu");
  ShowHelp = OpenHelpTopic;
  bar_ = window.menuBar();
  bar_->setObjectName("MainMenu");
  bar_->installEventFilter(this);
  actions_.assign(static_cast<std::size_t>(Count()), nullptr);
  keys_.assign(static_cast<std::size_t>(Count()), nullptr);
  menus_.assign(static_cast<std::size_t>(Count()), nullptr);
  for (int i = 0; i < Count(); ++i) {
    const TMenuItemState& s = Item(i);
    const QString name = QString::fromStdString(s.name);
    QMenu* parentMenu = s.parent.empty() ? nullptr : menus_[static_cast<std::size_t>(Find(s.parent))];
    QAction* action = nullptr;
    if (s.subMenu) {
      QMenu* menu = parentMenu ? new QMenu(parentMenu) : new QMenu(bar_);
      menu->setObjectName(name);
      menu->installEventFilter(this);
      if (parentMenu)
        parentMenu->addMenu(menu);
      else
        bar_->addMenu(menu);
      menus_[static_cast<std::size_t>(i)] = menu;
      action = menu->menuAction();
    } else {
      QObject* owner = parentMenu ? static_cast<QObject*>(parentMenu) : static_cast<QObject*>(bar_);
      action = new QAction(owner);
      if (s.separator) action->setSeparator(true);
      if (parentMenu)
        parentMenu->addAction(action);
      else
        bar_->addAction(action);
      if (!s.separator) {
        connect(action, &QAction::triggered, this, [this, i] { Triggered(i); });
        QAction* key = new QAction(&window);
        key->setObjectName(name + "Key");
        key->setShortcutContext(Qt::WindowShortcut);
        window.addAction(key);
        connect(key, &QAction::triggered, this, [this, i] { Triggered(i); });
        keys_[static_cast<std::size_t>(i)] = key;
      }
    }
    action->setObjectName(name);
    if (s.radio) {
      if (!tiling_) {
        tiling_ = new QActionGroup(parentMenu);
        tiling_->setObjectName("WindowTiling");
        tiling_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
      }
      tiling_->addAction(action);
    }
    actions_[static_cast<std::size_t>(i)] = action;
    Apply(i);
  }
}

TMainMenu::~TMainMenu() = default;

void TMainMenu::OpenHelpTopic(int topic) { TB_Help(topic, ""); }

QAction* TMainMenu::Action(const std::string& itemName) const {
  const int i = Find(itemName);
  return i < 0 ? nullptr : actions_[static_cast<std::size_t>(i)];
}

QMenu* TMainMenu::SubMenu(const std::string& itemName) const {
  const int i = Find(itemName);
  return i < 0 ? nullptr : menus_[static_cast<std::size_t>(i)];
}

int TMainMenu::IndexOfAction(const QAction* action) const {
  for (std::size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] == action) return static_cast<int>(i);
  return -1;
}

void TMainMenu::Changed(int index) {
  Apply(index);
  // A menu shown or hidden takes its items' short cuts along.
  if (Item(index).subMenu)
    for (int i = 0; i < Count(); ++i) ApplyKey(i);
}

bool TMainMenu::Shown(int index) const {
  for (int i = index; i >= 0; i = Item(i).parent.empty() ? -1 : Find(Item(i).parent))
    if (!Item(i).visible) return false;
  return true;
}

void TMainMenu::ApplyKey(int index) {
  QAction* key = keys_[static_cast<std::size_t>(index)];
  if (!key) return;
  const TMenuItemState& s = Item(index);
  key->setEnabled(s.enabled);
  key->setShortcut(Shown(index) ? QKeySequence()
                                : QKeySequence::fromString(QString::fromStdString(s.shortCut), QKeySequence::PortableText));
}

void TMainMenu::Apply(int index) {
  QAction* a = actions_[static_cast<std::size_t>(index)];
  if (!a) return;  // still being built
  const TMenuItemState& s = Item(index);
  // A caption still ending in "*" is the table's placeholder: the message file has not given
  // the item its text yet (the first-start boxes come before it), and nobody reads "File*".
  const bool placeholder = !s.caption.empty() && s.caption.back() == '*';
  if (!s.separator) a->setText(placeholder ? QString() : FromCodePage(s.caption));
  a->setVisible(s.visible);
  a->setEnabled(s.enabled);
  if (s.subMenu || s.separator) return;
  a->setCheckable(s.checkable);
  if (s.checkable) a->setChecked(s.checked);
  a->setShortcut(QKeySequence::fromString(QString::fromStdString(s.shortCut), QKeySequence::PortableText));
  ApplyKey(index);
}

void TMainMenu::Triggered(int index) {
  // Qt has ticked or unticked the item (and its group) on its own; the tree decides.
  for (int i = 0; i < Count(); ++i)
    if (Item(i).checkable) {
      QAction* a = actions_[static_cast<std::size_t>(i)];
      if (a->isChecked() != Item(i).checked) a->setChecked(Item(i).checked);
    }
  ClickItem(index, actions_[static_cast<std::size_t>(index)]);
}

bool TMainMenu::HelpKey(QAction* active) {
  if (!active || !ShowHelp) return false;
  // An entry of no item (the window list) has the window's topic too.
  const int i = IndexOfAction(active);
  const int topic = i < 0 ? kNoHelpTopic : Item(i).help;
  ShowHelp(topic >= 0 ? topic : WindowHelpTopic);
  return true;
}

bool TMainMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    QAction* active = nullptr;
    if (auto* menu = qobject_cast<QMenu*>(watched))
      active = menu->activeAction();
    else if (auto* bar = qobject_cast<QMenuBar*>(watched))
      active = bar->activeAction();
    if (HelpKey(active)) return true;
  }
  return QObject::eventFilter(watched, event);
}
