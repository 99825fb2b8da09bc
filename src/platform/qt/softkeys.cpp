// Soft-key bars: two keys under the dialog, the right one popping up the screen's menu. Each
// dialog keeps its own copy of the menu so it can grey, remove and insert items.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextEdit>

#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

// A window's two soft keys are built from a bar definition, and presses from the buttons or the
// keyboard take the same path: send the key's command, or let the window adjust its menu and then
// show it. The menu is a tree held by the window, so edits affect that window alone and are lost
// when its bar is built again. The calls that edit the menu do nothing for a window that is no
// longer live. A single hook, when set, stands in for the menu panel.
MenuHook gMenuHook;

class BarWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x4a, 0x5d, 0x7e));
    g.setColorAt(1, QColor(0x23, 0x30, 0x4a));
    p.fillRect(rect(), g);
    // Set by buildSoftKeys; until then the property reads as false and no divider is drawn.
    if (property("twoKeys").toBool()) {
      p.setPen(QColor(0x8a, 0x9b, 0xb8));
      p.drawLine(width() / 2, px(5), width() / 2, height() - px(5));
    }
  }
};

std::vector<MenuNode> buildMenu(int number, int depth) {
  std::vector<MenuNode> out;
  const MenuDef* def = findMenu(number);
  // Depths 0 to 3 are built and a deeper submenu stays empty, which also ends the recursion if a
  // menu refers to itself.
  if (!def || depth > 3) return out;
  for (const MenuItem& item : def->items) {
    MenuNode n;
    n.command = item.command;
    n.text = item.text ? item.text : u"";
    if (item.submenu) {
      n.isSubmenu = true;
      n.children = buildMenu(item.submenu, depth + 1);
    }
    out.push_back(std::move(n));
  }
  return out;
}

// Depth first, returning the first match; submenu rows are never matched themselves, only
// searched. On success owner receives the list that holds the node, which erasing or inserting
// needs. The pointer is good only until that list changes.
MenuNode* findNode(std::vector<MenuNode>& nodes, int command, std::vector<MenuNode>** owner) {
  for (auto& n : nodes) {
    if (!n.isSubmenu && n.command == command) {
      if (owner) *owner = &nodes;
      return &n;
    }
    if (MenuNode* inner = findNode(n.children, command, owner)) return inner;
  }
  return nullptr;
}

// Children follow their parent directly, one level deeper: A, then submenu B holding C, gives A at
// 0, B at 0, C at 1.
void flatten(const std::vector<MenuNode>& nodes, int depth, std::vector<MenuEntry>& out) {
  for (const auto& n : nodes) {
    out.push_back({n.command, n.text, n.enabled, depth, n.isSubmenu});
    if (n.isSubmenu) flatten(n.children, depth + 1, out);
  }
}

void popupMenu(Window* w, int side) {
  // The dialog fits its menu to the moment (items greyed, added or taken away) first.
  sendMessage(w, WM_INITMENUPOPUP, 0, side);
  if (!isLiveWindow(w)) return;
  if (gMenuHook) {
    if (int command = gMenuHook(w, menuEntries(w))) sendCommand(w, command);
    return;
  }
  if (w->menu.empty()) return;
  // A panel inside the window rather than a menu window of its own: nothing of it can reach
  // past the window's edges, submenus included. It waits for nobody, so it opens offscreen
  // too, where keys reach it as they do on a display.
  openMenuPanel(w, side);
}

void pressSoftKey(Window* w, int side) {
  SoftKeyState& k = w->keys[side];
  // The buttons are not the only way in: F1, F2 and pressMenuKey also arrive here, so the flag has
  // to be checked apart from the button's own state.
  if (!k.enabled) return;
  if (k.menu)
    popupMenu(w, side);
  else if (k.command)
    sendCommand(w, k.command);
}

// A key of the bar: its label in white (greyed blue when disabled) straight on the bar, lit
// while it is held down. Painted here rather than through a style sheet, which would bring Qt's
// whole style sheet engine into every start (about 0.45 MB of code and its rules per key) for
// these three lines.
class SoftKeyButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    if (isDown()) p.fillRect(rect(), QColor(255, 255, 255, 60));
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
    option.palette.setColor(QPalette::ButtonText,
                            isEnabled() ? QColor(Qt::white) : QColor(0x8a, 0x9b, 0xb8));
    p.drawControl(QStyle::CE_PushButtonLabel, option);
  }
};

}  // namespace

QWidget* newSoftKeyBar(QWidget* parent) { return new BarWidget(parent); }

QPushButton* newSoftKeyButton(const QString& text, QWidget* bar) {
  auto* b = new SoftKeyButton(text, bar);
  b->setFocusPolicy(Qt::NoFocus);
  b->setFlat(true);
  b->setFont(baseFont(kBold));
  return b;
}

void buildSoftKeys(Window* w, const BarDef* def) {
  // Deleting the bar deletes its buttons too, and their click connections with them.
  if (w->bar) delete w->bar.data();
  w->menu.clear();
  for (auto& k : w->keys) k = SoftKeyState{};
  QWidget* bar = newSoftKeyBar(w->widget);
  w->bar = bar;
  if (def) {
    const SoftKey* keys[2] = {&def->left, &def->right};
    for (int side = 0; side < 2; ++side) {
      SoftKeyState& k = w->keys[side];
      k.command = keys[side]->command;
      k.menu = keys[side]->menu;
      k.text = keys[side]->text ? keys[side]->text : u"";
      // The window has one menu: if both keys name one, the right key's, built last, is the one
      // kept.
      if (k.menu) w->menu = buildMenu(k.menu, 0);
      // A key with neither command nor menu gets no button, though its text is still stored.
      if (k.command == 0 && k.menu == 0) continue;
      QPushButton* b = newSoftKeyButton(toQ(k.text), bar);
      b->setObjectName(side == 0 ? QStringLiteral("softkey1") : QStringLiteral("softkey2"));
      // Captures the bare window pointer, so w must outlive the button.
      QObject::connect(b, &QPushButton::clicked, b, [w, side] { pressSoftKey(w, side); });
      k.button = b;
    }
  }
  bar->setProperty("twoKeys", w->keys[0].button && w->keys[1].button);
  layoutSoftKeys(w);
  // Qt leaves a child hidden when it is added to a parent already on show, so it is shown
  // explicitly.
  bar->show();
}

void layoutSoftKeys(Window* w) {
  if (!w->bar) return;
  int width = screenPixels().width();
  int height = screenPixels().height() - clientPixels();
  w->bar->setGeometry(0, clientPixels(), width, height);
  for (int side = 0; side < 2; ++side)
    if (QPushButton* b = w->keys[side].button) {
      b->setFont(baseFont(kBold));  // the scale may have changed
      b->setGeometry(side == 0 ? 0 : width / 2 + 1, 0, width / 2 - 1, height);
    }
}

// True means the key is used up, even if nothing came of it, as with a disabled soft key or Back
// in a window that is not modal.
bool handleLayerKey(Window* w, int key) {
  switch (key) {
    case VK_F1:
      pressSoftKey(w, 0);
      return true;
    case VK_F2:
      pressSoftKey(w, 1);
      return true;
    case VK_TBACK:
      if (w->backOverride) {
        // An answer of 0 means the window left the key alone, and only then does it edit the text.
        if (sendMessage(w, WM_HOTKEY, VK_TBACK, 0) == 0) {
          // The Back key deletes a character in the focused field.
          if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->backspace();
        }
      } else if (w->kind == Window::Kind::modal) {
        sendCommand(w, IDCANCEL);
      }
      return true;
    case VK_RETURN:
      // The window may keep Return for itself by answering non-zero; otherwise it counts as OK.
      if (sendMessage(w, WM_KEYDOWN, VK_RETURN, 0) == 0) sendCommand(w, IDOK);
      return true;
    default:
      return false;
  }
}

std::vector<MenuEntry> menuEntries(Window* w) {
  std::vector<MenuEntry> out;
  if (isLiveWindow(w)) flatten(w->menu, 0, out);
  return out;
}

void enableMenuItem(Window* w, int command, bool on) {
  if (!isLiveWindow(w)) return;
  if (MenuNode* n = findNode(w->menu, command, nullptr)) n->enabled = on;
}

void removeMenuItem(Window* w, int command) {
  if (!isLiveWindow(w)) return;
  std::vector<MenuNode>* owner = nullptr;
  // The pointer's distance from the start of its list is the index to erase.
  if (MenuNode* n = findNode(w->menu, command, &owner))
    owner->erase(owner->begin() + (n - owner->data()));
}

void insertMenuItem(Window* w, int beforeCommand, int command, std::u16string_view text) {
  if (!isLiveWindow(w)) return;
  MenuNode node;
  node.command = command;
  node.text = text;
  std::vector<MenuNode>* owner = nullptr;
  // The new item joins the list where beforeCommand was found, which may be a submenu. With 0 or
  // an unknown command it goes to the end of the top level.
  MenuNode* before = beforeCommand ? findNode(w->menu, beforeCommand, &owner) : nullptr;
  if (before)
    owner->insert(owner->begin() + (before - owner->data()), std::move(node));
  else
    w->menu.push_back(std::move(node));
}

void setMenuItemText(Window* w, int command, std::u16string_view text) {
  if (!isLiveWindow(w)) return;
  if (MenuNode* n = findNode(w->menu, command, nullptr)) n->text = text;
}

bool menuHasItem(Window* w, int command) {
  return isLiveWindow(w) && findNode(w->menu, command, nullptr) != nullptr;
}

std::u16string softKeyText(Window* w, int side) {
  return isLiveWindow(w) && side >= 0 && side < 2 ? w->keys[side].text : std::u16string();
}

void setSoftKeyText(Window* w, int side, std::u16string_view text) {
  if (!isLiveWindow(w) || side < 0 || side > 1) return;
  w->keys[side].text = text;
  if (w->keys[side].button) w->keys[side].button->setText(toQ(text));
}

void enableSoftKey(Window* w, int side, bool on) {
  if (!isLiveWindow(w) || side < 0 || side > 1) return;
  // The flag stops key presses, while the button's state below changes its look and stops clicks.
  w->keys[side].enabled = on;
  if (w->keys[side].button) w->keys[side].button->setEnabled(on);
}

void pressMenuKey(Window* w) {
  if (isLiveWindow(w)) pressSoftKey(w, 1);
}

// An empty hook brings the panel back.
void setMenuHook(MenuHook hook) { gMenuHook = std::move(hook); }

}  // namespace cb
