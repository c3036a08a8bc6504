#include "shell/mainwindow/ui/configurebutton.h"

#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

#include "engine/links/htcommon.h"
#include "engine/text/passagelist.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/qt/modalrunner.h"
#include "shell/mainwindow/buttonconfig.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/mainwindow/ui/toolbar_ui.h"

namespace {

constexpr int kValueRole = Qt::UserRole + 1;

template <typename T>
T* Place(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* b = Place(new QPushButton(QString::fromLatin1(text), parent), name, x, y, 100, 25);
  b->setAutoDefault(false);
  return b;
}

TButtons* ButtonAt(int index) {
  if (!MdiForm || index < 0 || index >= static_cast<int>(MdiForm->f.Buttons.size())) return nullptr;
  return &MdiForm->f.Buttons[static_cast<std::size_t>(index)];
}

// The names of the icon folder's ".ico" files, without extension.
std::vector<std::string> IconNames() {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path folder = gProgramPath + "icons";
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string file = entry.path().filename().string();
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos || Tools::FoldLower(file.substr(dot)) != ".ico") continue;
    names.push_back(file.substr(0, dot));
  }
  return names;
}

}  // namespace

TToolBar::TToolBar(QWidget* parent) : QDialog(parent) {
  setObjectName("ToolBar");
  setWindowTitle(QStringLiteral("Configure Button*"));
  resize(520, 380);
  MenuListLab = Place(new TStaticText(this), "MenuListLab", 10, 8, 250, 18);
  MenuList = Place(new QListWidget(this), "MenuList", 10, 28, 250, 250);
  MenuListLab->setBuddy(MenuList);
  ButtonIconsLab = Place(new TStaticText(this), "ButtonIconsLab", 275, 8, 120, 18);
  ButtonIcons = Place(new QListWidget(this), "ButtonIcons", 275, 28, 120, 160);
  ButtonIconsLab->setBuddy(ButtonIcons);
  ButtonIcon = Place(new QPushButton(this), "ButtonIcon", 410, 28, 48, 48);
  ButtonIcon->setFocusPolicy(Qt::NoFocus);
  ShortCutKeyLab = Place(new TStaticText(this), "ShortCutKeyLab", 275, 196, 235, 18);
  ShortCutKey = Place(new QLineEdit(this), "ShortCutKey", 275, 216, 235, 22);
  ShortCutKey->setReadOnly(true);
  ShortCutKeyLab->setBuddy(ShortCutKey);
  HyperTextLab = Place(new TStaticText(this), "HyperTextLab", 10, 286, 500, 18);
  HyperText = Place(new QLineEdit(this), "HyperText", 10, 304, 500, 22);
  HyperTextLab->setBuddy(HyperText);
  ButtonHintTextLab = Place(new TStaticText(this), "ButtonHintTextLab", 275, 242, 235, 18);
  ButtonHintText = Place(new QLineEdit(this), "ButtonHintText", 275, 260, 235, 22);
  ButtonHintTextLab->setBuddy(ButtonHintText);
  CmdOK = Button(this, "CmdOK", "OK", 10, 340);
  CmdOK->setDefault(true);
  CmdExit = Button(this, "CmdExit", "Exit", 115, 340);
  CmdHelp = Button(this, "CmdHelp", "Help", 220, 340);
  CmdDefault = Button(this, "CmdDefault", "Restore Default", 410, 90);
  CmdDelete = Button(this, "CmdDelete", "Delete Button", 410, 120);
  CmdClear = Button(this, "CmdClear", "Clear", 410, 150);
  CmdDefault->resize(100, 25);
  CmdDelete->resize(100, 25);
  CmdClear->resize(100, 25);

  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kConfigureButtonHelpTopic, ""); });
  connect(CmdDefault, &QPushButton::clicked, this, [this] { CmdDefaultClick(); });
  connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
  connect(CmdClear, &QPushButton::clicked, this, [this] { CmdClearClick(); });
  connect(ButtonIcons, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    DrawIcon(ToCodePage(item->text()));
    CmdOKEnable();
  });
  connect(MenuList, &QListWidget::itemClicked, this, [this] {
    if (!ButtonIcons->currentItem() && ButtonIcons->isEnabled() && ButtonIcons->count() > 0) {
      ButtonIcons->setCurrentRow(0);
      DrawIcon(ToCodePage(ButtonIcons->item(0)->text()));
    }
    ButtonHintText->clear();
    ButtonHintText->setEnabled(false);
    HyperText->clear();
    HyperText->setEnabled(false);
    CmdOKEnable();
  });
  ShortCutKey->installEventFilter(this);
  HyperText->installEventFilter(this);
}

void TToolBar::FillLists(bool previews) {
  const TButtons* b = ButtonAt(index_);
  ButtonIcons->clear();
  for (const std::string& name : IconNames()) ButtonIcons->addItem(FromCodePage(name));
  ButtonIcons->sortItems();
  if (b)
    for (int i = 0; i < ButtonIcons->count(); ++i)
      if (Tools::FoldLower(ToCodePage(ButtonIcons->item(i)->text())) == Tools::FoldLower(b->IconName)) {
        ButtonIcons->setCurrentRow(i);
        ButtonIcons->scrollToItem(ButtonIcons->item(i));
        break;
      }
  const bool icons = ButtonIcons->count() > 0;
  ButtonIcons->setEnabled(icons);
  ButtonIconsLab->setEnabled(icons);

  MenuList->clear();
  for (const auto& [value, caption] : ButtonMenuCommands()) {
    auto* item = new QListWidgetItem(FromCodePage(caption));
    item->setData(kValueRole, value);
    MenuList->addItem(item);
  }
  MenuList->sortItems();
  if (b && b->Action >= 1 && b->Action <= 106) {
    for (int i = 0; i < MenuList->count(); ++i)
      if (MenuList->item(i)->data(kValueRole).toInt() == b->Action) {
        MenuList->setCurrentRow(i);
        MenuList->scrollToItem(MenuList->item(i));
        break;
      }
    ButtonHintText->setEnabled(false);
    HyperText->setEnabled(false);
  }
  if (previews && ButtonIcons->currentItem()) DrawIcon(ToCodePage(ButtonIcons->currentItem()->text()));
}

void TToolBar::FormInit(int index, bool restore) {
  index_ = index;
  const TButtons* b = ButtonAt(index);
  const bool user = index >= kFunctionKeyButtons;
  CmdDefault->setEnabled(!user);
  ShortCutKey->setEnabled(user);
  HyperText->setEnabled(user);
  ButtonHintText->setEnabled(user);
  ShortCutKey->setText(b ? FromCodePage(ShortCutToText(b->ShortCut)) : QString());
  HyperText->setText(b ? FromCodePage(b->Hypertext) : QString());
  ButtonHintText->setText(b ? FromCodePage(b->Hint) : QString());
  if (restore) {
    restoring_ = true;
    CmdDefaultClick();
    restoring_ = false;
  }
}

void TToolBar::FormShow() {
  std::string line;
  GetMessage(kMsgConfigureButtonCaptions, line);
  setWindowTitle(FromCodePage(line + " F" + std::to_string(index_ + 1)));
  QWidget* captioned[] = {CmdDelete, CmdDefault, ButtonIconsLab, MenuListLab, ShortCutKeyLab, HyperTextLab,
                          ButtonHintTextLab, CmdClear};
  for (QWidget* w : captioned) {
    GetMessage(0, line);
    if (line.empty()) continue;
    if (auto* b = qobject_cast<QPushButton*>(w))
      b->setText(FromCodePage(line));
    else if (auto* l = qobject_cast<QLabel*>(w))
      l->setText(FromCodePage(line));
  }
  FillLists(true);
  // Only the last user button can be deleted; function keys are cleared instead.
  const int count = MdiForm ? static_cast<int>(MdiForm->f.Buttons.size()) : 0;
  if (index_ < kFunctionKeyButtons || index_ != count - 1) CmdDelete->setEnabled(false);
  SetFormDefaults(*this);
  // The side buttons as wide as the widest caption needs in the form's font, with the style's
  // margins (at the designed 100 pixels "Restore Default" touched its edges); the form grows
  // to keep them on it.
  int wide = 100;
  for (QPushButton* b : {CmdDefault, CmdDelete, CmdClear}) wide = std::max(wide, b->sizeHint().width());
  for (QPushButton* b : {CmdDefault, CmdDelete, CmdClear}) b->resize(wide, b->height());
  const int right = CmdDefault->x() + wide + 10;
  if (right > width()) resize(right, height());
}

void TToolBar::DrawIcon(const std::string& name) {
  // The icon file as it is named on disk ("F5.ico" for "F5.Ico").
  const std::string path = plat::ResolvePath(GetIconPath(name, "Ico"));
  // Drawn at the icon's own size.
  const QPixmap picture(QString::fromStdString(path));
  ButtonIcon->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  ButtonIcon->setIconSize(picture.isNull() ? QSize(32, 32) : picture.size());
}

std::string TToolBar::ChosenIcon() const {
  const QListWidgetItem* item = ButtonIcons->currentItem();
  return item && ButtonIcons->isEnabled() ? ToCodePage(item->text()) : std::string();
}

int TToolBar::ChosenKind() const {
  const QListWidgetItem* item = MenuList->currentItem();
  return item ? item->data(kValueRole).toInt() : 0;
}

std::string TToolBar::PresentCaption() const {
  const TButtons* b = ButtonAt(index_);
  if (!b || b->Action == miUndefined) return "f" + std::to_string(index_ + 1);
  const std::string name = b->Action == miHypertext ? b->Hint : ButtonCommandName(b->Action);
  return ButtonKeyName(index_) + " " + name;
}

bool TToolBar::Confirm(const std::string& insert) { return QueryMessage(kMsgRedefineButton, insert, 0); }

void TToolBar::CmdOKEnable() {
  if (CmdOK->isEnabled()) return;
  HyperText->setText(FromCodePage(VBTrim(ToCodePage(HyperText->text()))));
  const bool command = ChosenKind() != 0 || !HyperText->text().isEmpty();
  CmdOK->setEnabled(command && !ChosenIcon().empty());
}

void TToolBar::HyperTextCheck() {
  Tht link;
  if (HTPARSE(ToCodePage(HyperText->text()), link, 12, -1, -1)) CmdOKEnable();
}

void TToolBar::CmdOKClick() {
  if (!Confirm(" " + PresentCaption())) {
    reject();
    return;
  }
  TButtonEdit edit{ToCodePage(ShortCutKey->text()), ToCodePage(HyperText->text()), ToCodePage(ButtonHintText->text()),
                   ChosenIcon()};
  const int kind = ChosenKind();
  if (kind != 0) {
    UpdateButton(index_, kind, edit);
    changed_ = true;
    accept();
    return;
  }
  edit.HyperText = VBTrim(edit.HyperText);
  if (!edit.HyperText.empty()) {
    UpdateButton(index_, miHypertext, edit);
    changed_ = true;
    accept();
    return;
  }
  CmdOK->setEnabled(false);
}

void TToolBar::CmdDeleteClick() {
  if (!Confirm(" \"" + PresentCaption() + "\"")) return;
  DeleteButton(index_);
  changed_ = true;
  accept();
}

void TToolBar::CmdClearClick() {
  if (index_ >= kFunctionKeyButtons) DeleteFunctionKeyShortCut(index_);
  UpdateButton(index_, miUndefined, {});
  changed_ = true;
  accept();
}

void TToolBar::CmdDefaultClick() {
  const int kind = DefaultButtonKind(index_);
  ButtonIcons->setCurrentRow(-1);
  ButtonIcons->clearSelection();
  TButtonEdit edit{ToCodePage(ShortCutKey->text()), ToCodePage(HyperText->text()), ToCodePage(ButtonHintText->text()),
                   ""};
  UpdateButton(index_, kind, edit);
  changed_ = true;
  if (!restoring_) accept();
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ShortCutKey) {
      const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
      if (held != Qt::NoModifier && held != Qt::AltModifier) {
        const std::string text = ShortCutToText(ShortCutOfKeyEvent(*key));
        ShortCutKey->setText(text.size() == 1 ? QString() : FromCodePage(text));
      }
      return true;  // every key is consumed
    }
    if (watched == HyperText) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        HyperTextCheck();
        return true;
      }
      if (ChosenKind() == 0) CmdOK->setEnabled(false);
      return false;
    }
  }
  if (watched == HyperText && event->type() == QEvent::FocusOut) HyperTextCheck();
  return QDialog::eventFilter(watched, event);
}

void TToolBar::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

bool ConfigureButton(QWidget* parent, int index) {
  QPointer<QWidget> form = new TToolBar(parent);
  auto* dialog = static_cast<TToolBar*>(form.data());
  bool changed = false;
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &changed] { changed = dialog->Changed(); });
  dialog->FormInit(index, false);
  dialog->FormShow();
  ShowForm(form);
  return changed;
}

void InstallConfigureButtonDialog(QWidget* mainWindow) {
  QPointer<QWidget> main(mainWindow);
  ButtonConfigureDialog() = [main](int index) { return ConfigureButton(main.data(), index); };
}
