// On a phone's screen: every control a golfer taps on every registered screen is at least 7 mm
// square, at the two sizes a Linux phone gives the window (720 x 1440 logical pixels at the
// shell's scale 1, 360 x 720 at scale 2), upright and turned; the number fields ask for the
// number pad.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "demo/demo_store.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/views.h"
#include "platform/help.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/screens/shell_screens.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/keys.h"

namespace cb {
namespace {

// Both window sizes are the same phone: about 6 inches, its 1:2 screen about 68 mm across
// (PinePhone, Librem 5), which Phosh runs at scale 2 as 360 x 720 logical pixels (about 134 to
// the inch) or at scale 1 as 720 x 1440 (about 268). So a control's millimetres are its window
// pixels * 68 mm / the window's short side in pixels: one figure for both sizes, upright and
// turned.
constexpr double kPhoneShortSideMm = 68;
constexpr double kTapMm = 7;

QWidget* desktopWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("Caddiebrain") && w->isVisible()) return w;
  return nullptr;
}

// The widget of a dialog as the layer names it, and of its control id.
QWidget* dialogWidget(Window* w) {
  QWidget* window = desktopWindow();
  return window ? window->findChild<QWidget*>(QStringLiteral("dialog%1").arg(templateNumber(w)))
                : nullptr;
}
QWidget* controlWidget(Window* w, int id) {
  QWidget* d = dialogWidget(w);
  return d ? d->findChild<QWidget*>(QStringLiteral("c%1").arg(id)) : nullptr;
}

const char* kindName(Ctl k) {
  constexpr const char* kNames[] = {"text",    "utext",    "edit",       "field",
                                    "button",  "check",    "pushButton", "ownerButton",
                                    "spinner", "listView", "dateTime",   "progress",
                                    "tabs",    "picture",  "painted",    "frame"};
  return size_t(k) < std::size(kNames) ? kNames[size_t(k)] : "?";
}

bool tappable(QWidget* w) {
  return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
         qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
         qobject_cast<QTabBar*>(w) || w->focusPolicy() != Qt::NoFocus;
}

struct TapCheck {
  std::string where;  // window size and screen
  double mmPerPx = 0;
  std::vector<std::string>* small = nullptr;

  std::string mm(QSize s) const {
    char out[48];
    std::snprintf(out, sizeof out, "%.1f x %.1f mm", s.width() * mmPerPx, s.height() * mmPerPx);
    return out;
  }
  bool tooSmall(QSize s) const {
    return s.width() * mmPerPx < kTapMm || s.height() * mmPerPx < kTapMm;
  }
  void report(const std::string& what, QSize s) const {
    small->push_back(where + ": " + what + " is " + mm(s));
  }

  // Every enabled, shown control of the screen small enough to miss; for a list, its rows, and
  // for a tab strip, its tabs.
  void check(Window* screen) const {
    if (!screen || !screenOf(screen)) {
      small->push_back(where + ": did not open");
      return;
    }
    const DialogTemplate* t = chooseTemplate(screenOf(screen)->templates);
    for (const ControlTemplate& ct : t->controls) {
      QWidget* w = controlWidget(screen, ct.id);
      if (!w || !w->isVisible() || !w->isEnabled() || !tappable(w)) continue;
      const std::string name = "control " + std::to_string(ct.id) + " (" + kindName(ct.kind) + ")";
      if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
        if (v->model() && v->model()->rowCount() > 0) {
          const QRect row = v->visualRect(v->model()->index(0, 0));
          const QSize size(v->viewport()->width(), row.height());
          if (tooSmall(size)) report("a row of " + name, size);
        }
        continue;
      }
      if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
          if (tooSmall(tabs->tabRect(i).size()))
            report("tab " + std::to_string(i) + " of " + name, tabs->tabRect(i).size());
        continue;
      }
      if (tooSmall(w->size())) report(name, w->size());
      // A spinner's list, opened: its rows.
      if (auto* spinner = qobject_cast<QComboBox*>(w); spinner && spinner->count() > 0) {
        spinner->showPopup();
        const QSize row(spinner->width(), spinner->view()->sizeHintForRow(0));
        spinner->hidePopup();
        if (tooSmall(row)) report("a row of the list of " + name, row);
      }
    }
    // The soft keys.
    for (const char* key : {"softkey1", "softkey2"})
      if (QWidget* k = dialogWidget(screen)->findChild<QWidget*>(QLatin1String(key)))
        if (k->isVisible() && tooSmall(k->size())) report(key, k->size());
  }
};

class Touch : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    setHelpHook([](const std::string&) {});
  }
  void TearDown() override {
    setHelpHook(nullptr);
    UiTest::TearDown();
  }

  // Opens every registered screen in a window of size (upright, then turned) and lists the
  // controls too small to tap.
  std::vector<std::string> smallControls(QSize size) {
    std::vector<std::string> small;
    for (bool landscape : {false, true}) {
      setScreenSize(landscape ? 320 : 240, landscape ? 240 : 320);
      QWidget* window = desktopWindow();
      if (!window) return {"no window"};
      window->resize(landscape ? size.transposed() : size);
      processEvents();
      TapCheck check;
      check.mmPerPx = kPhoneShortSideMm / std::min(window->width(), window->height());
      check.small = &small;
      const std::string where =
          std::to_string(window->width()) + "x" + std::to_string(window->height());
      for (const ScreenDef* s : registeredScreens()) {
        showRoundList();
        for (uint32_t round : CbRecordIds(kRoundDb))
          if (loadSelectedRound(session(), round, true)) break;
        check.where = where + " " + s->name;
        if (s->kind == ScreenKind::view) {
          Window* w = createView(*s, s->sampleParam);
          processEvents();
          check.check(w);
          if (w) destroyWindow(w);
        } else {
          onNextDialog([&](Window* d) {
            processEvents();
            check.check(d);
            endDialog(d, 0);
          });
          runScreen(mainView(), *s, s->sampleParam);
        }
      }
    }
    return small;
  }
};

TEST_F(Touch, EveryControlAGolferTapsIsSevenMillimetresSquareOnAPhone) {
  for (QSize size : {QSize(360, 720), QSize(720, 1440)}) {
    const std::vector<std::string> small = smallControls(size);
    for (const std::string& s : small) ADD_FAILURE() << s;
    std::printf("%dx%d: %zu controls too small\n", size.width(), size.height(), small.size());
  }
}

// The hole view's strokes and putts fields ask a touch screen's keyboard for its number pad:
// what the input method reads from the field the keyboard is on.
TEST_F(Touch, TheHoleViewsNumberFieldsAskForTheNumberPad) {
  const auto screens = registeredScreens();
  const auto hole = std::find_if(screens.begin(), screens.end(), [](const ScreenDef* s) {
    return std::string(s->name) == "hole_view";
  });
  ASSERT_NE(hole, screens.end());
  showRoundList();
  for (uint32_t round : CbRecordIds(kRoundDb))
    if (loadSelectedRound(session(), round, true)) break;
  ASSERT_TRUE(switchToView(**hole, (*hole)->sampleParam));
  processEvents();
  bringToFront();
  processEvents();
  // The view opens on row 0's strokes; Tab goes on to its putts, as the golfer's keys do.
  for (int field : {ids::holeView::strokes1, ids::holeView::putts1}) {
    Window* view = mainView();
    ASSERT_NE(view, nullptr);
    int at = 0;
    for (int i = 0; i < 10 && !(test::keyboardDialog(&at) == view && at == field); ++i)
      test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(at, field) << test::describeFocus();
    const int hints = test::keyboardWidget()->inputMethodQuery(Qt::ImHints).toInt();
    EXPECT_TRUE(hints & Qt::ImhDigitsOnly) << field;
  }
  // A name is typed in letters.
  EXPECT_FALSE(QLineEdit().inputMethodHints() & Qt::ImhDigitsOnly);
}

// A press held on a screen opens its soft-key menu, with Qt's press-and-hold time shortened so
// the test waits a fifth of a second; a short tap does not.
class LongPress : public Touch {
 protected:
  void SetUp() override {
    Touch::SetUp();
    setMenuHook(nullptr);
    hold_ = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(100);
    showRoundList();
    processEvents();
  }
  void TearDown() override {
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(hold_);
    Touch::TearDown();
  }
  static void waitPastTheHold() {
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() * 2);
  }
  // The round list's list, and the middle of its row.
  QTreeWidget* roundList() {
    return qobject_cast<QTreeWidget*>(controlWidget(mainView(), ids::roundList::list));
  }
  QPoint rowCentre(int row) {
    QTreeWidget* v = roundList();
    return v->visualRect(v->model()->index(row, 0)).center();
  }
  int hold_ = 0;
};

TEST_F(LongPress, AHeldRowOfTheRoundListOpensItsMenuForThatRow) {
  QTreeWidget* list = roundList();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->topLevelItemCount(), 3);
  const int row = 2;
  ASSERT_NE(lvSelected(mainView(), ids::roundList::list), row);
  // A tap is not a hold.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
  processEvents();
  EXPECT_FALSE(test::menuOpen());
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
  waitPastTheHold();
  EXPECT_TRUE(test::menuOpen()) << "open while the finger is still down";
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
  processEvents();
  ASSERT_TRUE(test::menuOpen());
  EXPECT_EQ(lvSelected(mainView(), ids::roundList::list), row);
  EXPECT_FALSE(test::currentMenuRow().empty());
  // Back closes the menu and the keyboard is on the list, at the held row.
  test::backKey();
  EXPECT_FALSE(test::menuOpen());
  int at = 0;
  EXPECT_EQ(test::keyboardDialog(&at), mainView()) << test::describeFocus();
  EXPECT_EQ(at, ids::roundList::list) << test::describeFocus();
  EXPECT_EQ(lvSelected(mainView(), ids::roundList::list), row);
}

// A finger's hold, the mouse press Qt makes of an unhandled touch, is the same.
TEST_F(LongPress, AHeldFingerOpensTheMenuToo) {
  QTreeWidget* list = roundList();
  ASSERT_NE(list, nullptr);
  static QPointingDevice* const finger = QTest::createTouchDevice();  // Qt keeps it registered
  QWidget* viewport = list->viewport();
  QTest::touchEvent(viewport, finger).press(0, rowCentre(1), viewport);
  waitPastTheHold();
  QTest::touchEvent(viewport, finger).release(0, rowCentre(1), viewport);
  processEvents();
  ASSERT_TRUE(test::menuOpen());
  EXPECT_EQ(lvSelected(mainView(), ids::roundList::list), 1);
  test::backKey();
  EXPECT_FALSE(test::menuOpen());
}

// The body of a screen with a menu opens it; a screen without one hears an ordinary press.
TEST_F(LongPress, TheBodyOfAScreenOpensItsMenuAndAScreenWithoutOneDoesNothing) {
  for (uint32_t round : CbRecordIds(kRoundDb))
    if (loadSelectedRound(session(), round, true)) break;
  bool opened = false, nothing = false;
  onNextDialog([&](Window* d) {
    // The round timer's bar has no menu.
    EXPECT_TRUE(menuEntries(d).empty());
    QWidget* body = dialogWidget(d)->findChild<QWidget*>(
        QStringLiteral("c%1").arg(ids::roundTimer::startLabel));
    ASSERT_NE(body, nullptr);
    QTest::mousePress(body, Qt::LeftButton, {}, body->rect().center());
    waitPastTheHold();
    QTest::mouseRelease(body, Qt::LeftButton, {}, body->rect().center());
    processEvents();
    nothing = !test::menuOpen();
    int at = 0;
    EXPECT_EQ(test::keyboardDialog(&at), d) << test::describeFocus();
    endDialog(d, 0);
  });
  ASSERT_TRUE(openScreen(dlg::roundTimer, mainView(), 0));
  EXPECT_TRUE(nothing);
  // The round list's own body: its title, or the list's empty part below the rows.
  QWidget* viewport = roundList()->viewport();
  const QPoint below(viewport->width() / 2, viewport->height() - 4);
  QTest::mousePress(viewport, Qt::LeftButton, {}, below);
  waitPastTheHold();
  opened = test::menuOpen();
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
  processEvents();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(test::menuOpen());
  test::backKey();
}

}  // namespace
}  // namespace cb
