// What the layer shows over a screen stays inside the main window: the soft-key menu and its
// submenus, spinner lists, the calendar, context menus, message boxes and the help; and the
// painter's shapes stay inside the rectangles they are given.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBrowser>
#include <QTimer>

#include "kit/commands.h"
#include "platform/help.h"
#include "platform/qt/internal.h"
#include "platform/qt/popups.h"
#include "platform/window_fixture.h"

namespace cb {
namespace {

// Opens a small screen in portrait and landscape and checks that whatever appears over it lies
// within the main window, takes the keyboard while it is up and gives it back afterwards. The
// templates supply a screen with a field, a date and a spinner, and its window procedure records
// the commands it receives in gCommands, which the tests compare with the keys they sent. Menu
// choices arrive through the event loop, so a test must process events before it judges that list.
// Popups that are windows of their own are measured in global coordinates, panels inside the frame
// in the frame's. The placement arithmetic and the painter are tested without a screen.
constexpr int kEdit = 10, kSpin = 11, kDate = 12;

// The spinner and the date at the bottom of the screen, where their popups have no room below.
constexpr ControlTemplate kP[] = {
    {kEdit, Ctl::edit, u"", 0, 10, 10, 100, 20},
    {kDate, Ctl::dateTime, nullptr, kDateOnly, 120, 240, 110, 22},
    {kSpin, Ctl::spinner, nullptr, 0, 10, 268, 100, 22},
};
// The landscape layout keeps the same ids, so the procedure and the tests work on either one. Its
// spinner ends at 188 + 22 = 210 of 240 units, again too low for a long list beneath it.
constexpr ControlTemplate kL[] = {
    {kEdit, Ctl::edit, u"", 0, 10, 10, 140, 20},
    {kDate, Ctl::dateTime, nullptr, kDateOnly, 160, 160, 140, 22},
    {kSpin, Ctl::spinner, nullptr, 0, 200, 188, 110, 22},
};
constexpr DialogTemplate kT291{291, kP};
constexpr DialogTemplate kT491{491, kL};
const TemplateSet kSet{&kT291, nullptr, &kT491};

// Command ids in order of arrival. The window procedure is a plain function without a fixture to
// write to, hence the global; tests that loop over orientations clear it themselves, as SetUp runs
// once per test.
std::vector<int> gCommands;

intptr_t roundListLikeProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t) {
  if (msg == WM_INITDIALOG) {
    setUpScreen(w, test::kViewBar, 0);  // its menu has the "More" submenu
    return 1;
  }
  // A menu command carries a notification code of zero, the same as BN_CLICKED, so menu rows and
  // soft keys are both recorded here.
  if (msg == WM_COMMAND && commandCode(wParam) == BN_CLICKED) {
    gCommands.push_back(commandId(wParam));
    return 1;
  }
  return 0;
}

// Needs a main window, as the pointer is not tested; a test that destroys the window must not call
// it afterwards.
QWidget* frame() { return mainWindowIfAny()->widget; }
// In global coordinates, to compare with the geometry of top-level popups; child panels are
// compared with a rectangle that starts at 0, 0.
QRect frameRect() { return mainWindowGlobalRect(); }
// Yields null when the control's widget is of another class than T.
template <typename T>
T* control(Window* w, int id) {
  return qobject_cast<T*>(w->controls[id].widget.data());
}

class PopupTest : public test::WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    gCommands.clear();
  }
  // Closes what a failed assertion may have left open, while the window layer still exists.
  void TearDown() override {
    closeMenuPanel();
    closeHelp();
    WindowLayerTest::TearDown();
  }
  Window* open() {
    Window* w = createView(nullptr, roundListLikeProc, kSet);
    // An EXPECT, because ASSERT returns without a value and cannot stand in a function that
    // returns one. The caller destroys the window.
    EXPECT_NE(w, nullptr);
    return w;
  }
};

struct Orientation {
  int w, h;
};
constexpr Orientation kOrientations[] = {{240, 320}, {320, 240}};

TEST(PlacePopup, StaysInsideTheBoundsOnEverySide) {
  const QRect bounds(100, 50, 240, 320);  // not at the origin, as a window on a desktop
  // The bounds span x 100 to 340 and y 50 to 370, ends excluded. Below an anchor at y 100 a popup
  // starts at 122. A width of 200 at x 250 would end at 450, so it moves to 340 - 200 = 140. Under
  // the anchor at 330 only 370 - 352 = 18 remain, so a height of 100 goes above, to 230. A height
  // of 400 shrinks to the 248 below, as only 50 are free above.
  struct Case {
    const char* what;
    QSize size;
    QRect anchor;
    PopupSide side;
    bool alignRight;
    int minHeight;
    QRect expected;
  } cases[] = {
      {"fits below",
       {100, 80},
       {110, 100, 100, 22},
       PopupSide::below,
       false,
       0,
       {110, 122, 100, 80}},
      {"moved left at the right edge",
       {200, 80},
       {250, 100, 80, 22},
       PopupSide::below,
       false,
       0,
       {140, 122, 200, 80}},
      {"above when below is short",
       {100, 100},
       {110, 330, 100, 22},
       PopupSide::below,
       false,
       0,
       {110, 230, 100, 100}},
      {"shrunk on the roomier side",
       {100, 400},
       {110, 100, 100, 22},
       PopupSide::below,
       false,
       60,
       {110, 122, 100, 248}},
      {"over the anchor when no side is enough",
       {200, 300},
       {110, 190, 100, 22},
       PopupSide::below,
       false,
       300,
       {110, 70, 200, 300}},
      {"a menu above its key, right-aligned",
       {150, 100},
       {220, 344, 120, 26},
       PopupSide::above,
       true,
       0,
       {190, 244, 150, 100}},
      {"a long menu shrinks above its key",
       {150, 600},
       {220, 344, 120, 26},
       PopupSide::above,
       true,
       66,
       {190, 50, 150, 294}},
      {"wider than the bounds",
       {400, 50},
       {110, 100, 100, 22},
       PopupSide::below,
       false,
       0,
       {100, 122, 240, 50}},
      {"anchor outside the bounds",
       {100, 80},
       {400, 500, 50, 20},
       PopupSide::below,
       false,
       0,
       {240, 290, 100, 80}},
  };
  // With a minimum of 300 neither 158 below nor 140 above is enough, so the popup covers its
  // anchor at y 370 - 300 = 70. The menu's right edge meets that of its key: 220 + 120 - 150 =
  // 190. The long menu gets the 344 - 50 = 294 above the key, well over its minimum of 66.
  for (const Case& c : cases) {
    const QRect r = placePopup(c.size, c.anchor, bounds, c.side, c.alignRight, c.minHeight);
    EXPECT_EQ(r, c.expected) << c.what;
    // Holds the rule itself, apart from the rectangle written in the table.
    EXPECT_TRUE(bounds.contains(r)) << c.what;
  }
  // The height is cut from 400 to 320 and the top moves from 20 to 50; the width fits, so x only
  // moves back to 340 - 100 = 240.
  EXPECT_EQ(clampInside({300, 20, 100, 400}, bounds), QRect(240, 50, 100, 320));
}

// Moves the menu's current row to the row showing text, with the arrow keys.
void goToRow(Window* w, QListWidget* list, const QString& text) {
  // At most one key press per row, so a text that is not in the list ends in the failed assertion
  // below and not in an endless loop.
  for (int i = 0; i < list->count() && list->currentItem()->text() != text; ++i)
    sendKey(w, VK_DOWN);
  ASSERT_EQ(list->currentItem()->text(), text);
}

TEST_F(PopupTest, MenuAndSubmenuOpenInsideTheWindowAndDeliverAfterClosing) {
  for (const Orientation& o : kOrientations) {
    setScreenSize(o.w, o.h);
    Window* w = open();
    QWidget* panel = openMenuPanel(w, 1);
    ASSERT_NE(panel, nullptr);
    auto* list = panel->findChild<QListWidget*>(QStringLiteral("menuList"));
    const QRect above(0, 0, px(o.w), px(clientHeight()));  // the soft-key bar stays visible
    EXPECT_TRUE(above.contains(panel->geometry())) << o.w;
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Resume Round"));

    goToRow(w, list, QStringLiteral("More"));
    sendKey(w, VK_RETURN);  // the submenu takes the menu's place
    // The panel and its list are reused for the submenu, so the pointers taken before stay good.
    EXPECT_EQ(menuPanel(), panel);
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("More")));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Round Notes"));
    EXPECT_TRUE(above.contains(panel->geometry())) << o.w;
    // The submenu's rows, 22 units each, fit without scrolling in both orientations.
    EXPECT_LE(list->count() * px(22), panel->height());

    sendKey(w, VK_TBACK);  // Back leads up a level, onto the submenu left
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("More"));
    // The Right key enters the submenu just as Return did above.
    sendKey(w, VK_RIGHT);
    goToRow(w, list, QStringLiteral("Receive"));
    sendKey(w, VK_RETURN);
    EXPECT_EQ(menuPanel(), nullptr);
    EXPECT_TRUE(gCommands.empty());  // not while the menu closes
    // The command is delivered from the event loop, when menuPanel() is already null; the handler
    // thus never runs with the menu still up.
    processEvents();
    EXPECT_EQ(gCommands, std::vector<int>{cmd::receive});
    gCommands.clear();
    destroyWindow(w);
  }
}

TEST_F(PopupTest, MenuKeysStayWithTheMenuAndDisabledRowsAreSkipped) {
  Window* w = open();
  // With this row disabled, a single Down from the first row has to land on Scorecard.
  enableMenuItem(w, cmd::postRound, false);
  QWidget* panel = openMenuPanel(w, 1);
  auto* list = panel->findChild<QListWidget*>(QStringLiteral("menuList"));
  sendKey(w, VK_DOWN);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Scorecard"));
  typeText(w, kEdit, u"x");  // typing goes nowhere while the menu is open
  EXPECT_EQ(itemText(w, kEdit), u"");
  sendKey(w, VK_F1);  // the soft keys close it and do nothing else
  EXPECT_EQ(menuPanel(), nullptr);
  // A wrongly queued command would show up only now, so the list is checked after the events are
  // processed.
  processEvents();
  EXPECT_TRUE(gCommands.empty());

  openMenuPanel(w, 1);
  sendKey(w, VK_TBACK);  // Back at the top closes
  EXPECT_EQ(menuPanel(), nullptr);
  processEvents();
  EXPECT_TRUE(gCommands.empty());
  sendKey(w, VK_F1);  // and the keys are the screen's again
  // No events are processed before this check: a soft key reaches the screen at once, unlike a
  // menu choice.
  EXPECT_EQ(gCommands, std::vector<int>{cmd::newRound});
  destroyWindow(w);
}

TEST_F(PopupTest, LongMenuScrollsInsideTheWindowInBothOrientations) {
  for (const Orientation& o : kOrientations) {
    setScreenSize(o.w, o.h);
    Window* w = open();
    // Forty more rows of 22 units come to 880, far beyond either screen height, so the list has to
    // scroll.
    for (int i = 0; i < 40; ++i) insertMenuItem(w, 0, 9000 + i, u"An added command");
    QWidget* panel = openMenuPanel(w, 1);
    EXPECT_TRUE(QRect(0, 0, px(o.w), px(clientHeight())).contains(panel->geometry())) << o.w;
    auto* list = panel->findChild<QListWidget*>(QStringLiteral("menuList"));
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    // The keys must still move through the scrolling list and deliver the row chosen.
    goToRow(w, list, QStringLiteral("Exit"));
    sendKey(w, VK_RETURN);
    processEvents();
    EXPECT_EQ(gCommands, std::vector<int>{cmd::exit});
    gCommands.clear();
    destroyWindow(w);
  }
}

TEST_F(PopupTest, SpinnerListCalendarAndContextMenuOpenInsideTheWindow) {
  for (const Orientation& o : kOrientations) {
    setScreenSize(o.w, o.h);
    Window* w = open();
    // Thirty rows are more than the window can show, which forces the list to shrink and scroll.
    for (int hole = 1; hole <= 30; ++hole) listAdd(w, kSpin, fromQ(QString::number(hole)), hole);
    listSelect(w, kSpin, 0);
    auto* combo = control<QComboBox>(w, kSpin);
    combo->showPopup();
    // The view sits in a popup window of its own; that window's geometry is global and is what has
    // to stay inside.
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(frameRect().contains(list->geometry())) << o.w << " " << list->geometry().y();
    // The list stays beside its control and scrolls rather than covering it.
    const QRect spinner(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    EXPECT_FALSE(list->geometry().intersects(spinner));
    EXPECT_GT(combo->view()->verticalScrollBar()->maximum(), 0);
    combo->hidePopup();

    // The calendar opens from the arrow of the date picker.
    auto* date = control<QDateTimeEdit>(w, kDate);
    // A date field with a calendar popup is drawn as a combo box, so the style is asked where the
    // arrow lies instead of fixing a position here.
    QStyleOptionComboBox combOpt;
    combOpt.initFrom(date);
    const QRect arrow = date->style()->subControlRect(QStyle::CC_ComboBox, &combOpt,
                                                      QStyle::SC_ComboBoxArrow, date);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, date->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the calendar can be examined straight
    // away.
    QApplication::sendEvent(date, &press);
    QWidget* calendar = date->calendarWidget()->window();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_TRUE(frameRect().contains(calendar->geometry())) << o.w;
    calendar->hide();

    // Qt's own context menu of a field, opened at the window's corner.
    auto* edit = control<QLineEdit>(w, kEdit);
    // The caller owns the menu that createStandardContextMenu returns.
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    // Two pixels in from the bottom right corner, where a menu opening down and to the right would
    // leave the window unless it is moved.
    menu->popup(frameRect().bottomRight() - QPoint(2, 2));
    EXPECT_TRUE(frameRect().contains(menu->geometry())) << o.w;
    menu->hide();
    destroyWindow(w);
  }
}

TEST_F(PopupTest, MessageBoxIsCentredInsideTheWindowWhateverItsOwner) {
  Window* view = open();
  const std::u16string longText =
      u"The course Royal Lytham & St Annes Golf Club could not be stored: the store is full. "
      u"Delete a round or a course you no longer need, then try again.";
  std::u16string veryLong;
  for (int i = 0; i < 20; ++i) veryLong += longText;
  // The text is held by address, which lets the scroll area check below tell the very long text
  // from the other.
  struct Case {
    const char* what;
    Window* owner;
    const std::u16string* text;
    uint32_t flags;
  } cases[] = {
      {"the main window", mainWindowIfAny(), &longText, MB_OK | MB_ICONSTOP},
      {"a screen of it", view, &longText, MB_YESNOCANCEL | MB_ICONQUESTION},
      {"no owner", nullptr, &longText, MB_OKCANCEL},
      {"text taller than the window", view, &veryLong, MB_YESNO | MB_ICONEXCLAMATION},
  };
  for (const Orientation& o : kOrientations) {
    setScreenSize(o.w, o.h);
    for (const Case& c : cases) {
      std::unique_ptr<QDialog> box = buildMessageBox(c.owner, *c.text, u"Caddiebrain", c.flags);
      // Shown and not run with exec, so that it can be measured without waiting for an answer.
      box->show();
      const QRect r = box->geometry();
      EXPECT_TRUE(frameRect().contains(r)) << c.what << " " << o.w;
      // Whole pixels cannot always centre exactly; the two axes together may be off by 2.
      EXPECT_LE((r.center() - frameRect().center()).manhattanLength(), 2) << c.what;
      auto* label = box->findChild<QLabel*>(QStringLiteral("messageText"));
      EXPECT_GT(label->height(), 2 * label->fontMetrics().height()) << c.what;  // wrapped
      // The scroll area must be there for the text taller than the window and absent for the
      // others.
      EXPECT_EQ(box->findChild<QScrollArea*>() != nullptr, c.text == &veryLong) << c.what;
      // Only direct children have a geometry in the box's own coordinates; the contents of a
      // scroll area may rightly be larger than the box.
      for (auto* b : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(box->rect().contains(b->geometry())) << c.what;
    }
  }
  destroyWindow(view);
}

TEST_F(PopupTest, MessageBoxAnswersWithItsDefaultOrAsClosed) {
  // Return presses the first button unless MB_DEFBUTTON2 names the second. Escape gives IDCANCEL
  // where there is a Cancel, IDNO for Yes and No, and IDOK for a lone OK.
  struct Case {
    uint32_t flags;
    int key;
    int expected;
  } cases[] = {
      {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
      {MB_YESNO, Qt::Key_Return, IDYES},
      {MB_YESNO, Qt::Key_Escape, IDNO},
      {MB_OK, Qt::Key_Escape, IDOK},
      {MB_YESNOCANCEL, Qt::Key_Escape, IDCANCEL},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QDialog> box =
        buildMessageBox(nullptr, u"Save the round?", u"Caddiebrain", c.flags);
    QDialog* d = box.get();
    const int key = c.key;
    // exec blocks until the box is answered, so the key is queued first and arrives inside its
    // event loop. With d as the context, the call is dropped if the box is gone.
    QTimer::singleShot(0, d, [d, key] {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // Falls back on the dialog itself when none of its children has the focus.
      QApplication::sendEvent(d->focusWidget() ? d->focusWidget() : d, &press);
    });
    EXPECT_EQ(box->exec(), c.expected) << c.flags << " " << c.key;
  }
}

TEST_F(PopupTest, MessageBoxWithoutMainWindowIsCentredOnTheScreen) {
  destroyMainWindow();
  std::unique_ptr<QDialog> box =
      buildMessageBox(nullptr, u"Course imported.", u"Caddiebrain", MB_OK);
  // Without a main window the screen's available area takes the place of the frame, and the box
  // has no parent.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(box->geometry()));
  EXPECT_LE((box->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(box->parentWidget(), nullptr);
}

TEST_F(PopupTest, HelpOpensInTheWindowAtItsTopicAndBackReturnsTheKeyboard) {
  Window* w = open();
  QWidget* edit = control<QLineEdit>(w, kEdit);
  // Gives the field the keyboard, so that its return can be checked once the help closes.
  edit->setFocus();
  showHelp("clubs");  // without a display nothing is shown
  EXPECT_FALSE(helpViewOpen());

  // Opens the view directly, past the display check that showHelp makes.
  QTextBrowser* browser = openHelpView("clubs");
  ASSERT_NE(browser, nullptr);
  // Lets the layout and the jump to the topic happen before the scroll position is read.
  processEvents();
  EXPECT_TRUE(helpViewOpen());
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("clubs"));
  EXPECT_EQ(browser->source().toLocalFile().toStdString(), helpFilePath());
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);  // the last topic is far down
  QWidget* view = browser->parentWidget();
  EXPECT_EQ(view->geometry(), frame()->rect());
  EXPECT_EQ(frame()->focusWidget(), browser);

  // Links within the file are followed here; a site outside is not.
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#round")));
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("round"));
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("round"));

  // The view follows the window round; Return is not the screen's Action while it is up.
  setScreenSize(320, 240);
  EXPECT_EQ(view->geometry(), frame()->rect());
  sendKey(w, VK_RETURN);
  sendKey(w, VK_F1);
  EXPECT_FALSE(helpViewOpen());
  // Neither Return nor F1 has reached the screen, whose F1 would have recorded a new round.
  EXPECT_TRUE(gCommands.empty());
  EXPECT_EQ(frame()->focusWidget(), edit);

  browser = openHelpView("help");  // the contents, from the top
  processEvents();
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  sendKey(w, VK_TBACK);
  EXPECT_FALSE(helpViewOpen());
  openHelpView("round");
  // The view's own soft key, clicked as a button, is one more way out besides F1 and Back.
  frame()
      ->findChild<QWidget*>(QStringLiteral("helpView"))
      ->findChild<QPushButton*>(QStringLiteral("softkey1"))
      ->click();
  EXPECT_FALSE(helpViewOpen());
  sendKey(w, VK_F1);  // the screen has its keys back
  EXPECT_EQ(gCommands, std::vector<int>{cmd::newRound});
  destroyWindow(w);
}

TEST(Painter, OutlinesAndLinesStayInsideTheirRectangle) {
  // Not a fixture test, so it starts the window layer itself.
  test::startWindowLayer();
  registerImage("test-ellipse", [](Painter& p, Rect) {
    p.ellipse({10, 10, 40, 20}, 0xFF0000, 0x0000FF);
  });
  registerImage("test-line", [](Painter& p, Rect r) {
    p.line({0, 0}, {r.w - 1, 0}, 0x000000);
    p.line({0, r.h - 1}, {r.w - 1, r.h - 1}, 0x000000);
  });
  // Device pixels per drawing unit; the shapes are drawn in units, while the images are examined
  // in pixels.
  const int s = scale();
  const QImage ellipse = renderImage("test-ellipse", 60 * s, 40 * s).toImage();
  const QRect inside(10 * s, 10 * s, 40 * s, 20 * s);
  int outside = 0;
  for (int y = 0; y < ellipse.height(); ++y)
    for (int x = 0; x < ellipse.width(); ++x)
      if (!inside.contains(x, y) && qAlpha(ellipse.pixel(x, y)) != 0) ++outside;
  EXPECT_EQ(outside, 0);
  // The outline reaches the rectangle's edges: nothing of it was cut.
  const int mid = 20 * s;
  // Smoothing may leave the outermost pixels partly transparent, so more than 100 is enough here,
  // where the straight lines below must reach 255.
  EXPECT_GT(qAlpha(ellipse.pixel(inside.left(), mid)), 100);
  EXPECT_GT(qAlpha(ellipse.pixel(inside.right(), mid)), 100);
  EXPECT_GT(qBlue(ellipse.pixel(inside.left(), mid)), 100);

  const QImage lines = renderImage("test-line", 30 * s, 10 * s).toImage();
  // The first pixel, the middle and the last pixel: with a scale of 2 these are 0, 30 and 59, so a
  // line cut short at either end is noticed.
  for (int x : {0, 15 * s, 30 * s - 1}) {
    EXPECT_EQ(qAlpha(lines.pixel(x, 0)), 255) << x;
    EXPECT_EQ(qAlpha(lines.pixel(x, 10 * s - 1)), 255) << x;
    // One unit below the top edge must be empty, so the line is no thicker than a unit.
    EXPECT_EQ(qAlpha(lines.pixel(x, s)), 0) << x;
  }
}

}  // namespace
}  // namespace cb
