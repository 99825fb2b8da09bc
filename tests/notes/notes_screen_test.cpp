// The notes screen driven offscreen from where the program opens it: the hole view's command,
// the round list, the course editor and the player editor. Notes land in the store with CR LF
// and their references in the course, round or player they belong to.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "courses/screens/course_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/views.h"
#include "notes/screens/note_screens.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/note_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rounds/round_list.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/keys.h"
#include "support/sample_records.h"

namespace cb {
namespace {

namespace id = ids::notes;

class NotesScreen : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    PlayerRecord owner{};
    ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
    CourseRecord course = blankCourse();
    std::strncpy(course.name, "Lakes", sizeof course.name - 1);
    std::strncpy(course.teeName[0], "Blue", sizeof course.teeName[0] - 1);
    courseId = isSaved(addCourse(course)) ? course.id : 0;
    ASSERT_NE(courseId, 0u);
    ann = test::addPlayer({.card = u"Ann"});
    RoundRecord round = newRoundRecord(courseId, 0, 0, 0);
    round.slots[1].playerId = kOwnerId;
    round.slots[0].playerId = ann;  // the round's first player is not the owner
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    roundId = round.id;
    ASSERT_EQ(loadSelectedRound(session(), roundId, true), 1);
  }

  CourseRecord storedCourse() const {
    CourseRecord c{};
    EXPECT_EQ(loadCourse(courseId, c), 1);
    return c;
  }
  RoundRecord storedRound() const { return test::storedRound(roundId); }
  static uint32_t playerNote(uint32_t player) {
    PlayerRecord p{};
    EXPECT_EQ(loadPlayer(player, p), 1);
    return p.noteId;
  }
  // The stored bytes of a note, as the sync and the beam carry them.
  static std::optional<std::string> stored(uint32_t noteId) { return readNote(noteId); }

  // The hole view's "Notes" on hole index `hole`; step acts on the notes screen and ends it.
  intptr_t fromHoleView(int hole, std::function<void(Window*)> step) {
    onNextDialog(std::move(step));
    intptr_t result = -1;
    EXPECT_TRUE(runCommand(cmd::roundNotes, mainView(), hole, &result));
    return result;
  }
  static std::vector<std::u16string> menuTexts(Window* d) {
    std::vector<std::u16string> out;
    for (const MenuEntry& e : menuEntries(d)) out.push_back(e.text);
    return out;
  }

  uint32_t courseId = 0;
  uint32_t roundId = 0;
  uint32_t ann = 0;
};

// Each kind the hole view offers: written, rewritten under the same id, then emptied away.
TEST_F(NotesScreen, EachKindIsSavedEditedAndDeleted) {
  struct Case {
    int command;
    const char16_t* title;
    std::function<uint32_t()> reference;
  };
  const Case cases[] = {
      {cmd::thisHoleNote, u"Hole 3 Notes",
       [this] { return uint32_t{storedCourse().holeNoteId[2]}; }},
      {cmd::courseNote, u"Course Notes", [this] { return uint32_t{storedCourse().courseNoteId}; }},
      {cmd::roundNote, u"Round Notes", [this] { return uint32_t{storedRound().noteId}; }},
      // From the hole view the player is the round's first, not the owner.
      {cmd::playerNote, u"Player Notes", [this] { return playerNote(ann); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title, c.title + std::char_traits<char16_t>::length(c.title)));
    auto write = [&](const std::u16string& text) {
      return fromHoleView(2, [&](Window* d) {
        sendCommand(d, c.command);
        EXPECT_EQ(itemText(d, id::title), c.title);
        setItemText(d, id::text, text);
        sendCommand(d, cmd::ok);
      });
    };
    EXPECT_EQ(write(u"Aim left\nPin back"), 1);
    const uint32_t first = c.reference();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(stored(first), std::optional<std::string>("Aim left\r\nPin back"));

    // Shown with the field's line breaks; rewritten under the same id.
    fromHoleView(2, [&](Window* d) {
      sendCommand(d, c.command);
      EXPECT_EQ(itemText(d, id::text), u"Aim left\nPin back");
      setItemText(d, id::text, u"Aim right");
      sendCommand(d, cmd::ok);
    });
    EXPECT_EQ(c.reference(), first);
    EXPECT_EQ(stored(first), std::optional<std::string>("Aim right"));

    EXPECT_EQ(write(u""), 1);
    EXPECT_EQ(c.reference(), 0u);
    EXPECT_EQ(CbRecordCount(kNoteDb), 0u);
  }
  EXPECT_EQ(playerNote(kOwnerId), 0u);
}

// A note too long to back up is refused on Done, saying by how much; the screen stays with the
// text to be shortened, and the shortened note is kept. The text is pasted, one long word, as a
// golfer's paste of a link or a code might be: the screen takes it at once.
TEST_F(NotesScreen, ANoteTooLongToBackUpIsRefusedSayingByHowMuch) {
  const std::u16string tooLong(kMaxNoteLength + 5, u'x');
  int stillOpen = -1;
  EXPECT_EQ(
      fromHoleView(0,
                   [&](Window* d) {
                     sendCommand(d, cmd::roundNote);
                     QGuiApplication::clipboard()->setText(QString::fromStdU16String(tooLong));
                     test::pressKey(Qt::Key_V, Qt::ControlModifier);
                     EXPECT_EQ(itemText(d, id::text).size(), tooLong.size());
                     test::leftSoftKey();  // "Done"
                     stillOpen = isWindow(d) && !dialogEnded(d);
                     EXPECT_EQ(test::keyboardDialog(), d);
                     setItemText(d, id::text, tooLong.substr(10));
                     test::leftSoftKey();
                   }),
      1);
  EXPECT_EQ(stillOpen, 1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front().number, kMsgNoteTooLong);
  EXPECT_NE(boxes.front().text.find(u"shorten it by 5 characters"), std::u16string::npos);
  ASSERT_NE(storedRound().noteId, 0u);
  EXPECT_EQ(stored(storedRound().noteId)->size(), kMaxNoteLength - 5);
}

TEST_F(NotesScreen, TypedLinesAreKeptAndANoteTypedThenErasedLeavesNothing) {
  fromHoleView(4, [](Window* d) {
    EXPECT_EQ(itemText(d, id::title), u"Hole 5 Notes");  // the hole's note comes first
    typeText(d, id::text, u"Wind");
    sendKey(d, VK_RETURN);  // a new line, not Done
    typeText(d, id::text, u"from the lake");
    EXPECT_EQ(itemText(d, id::text), u"Wind\nfrom the lake");
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(stored(storedCourse().holeNoteId[4]),
            std::optional<std::string>("Wind\r\nfrom the lake"));

  fromHoleView(5, [](Window* d) {
    typeText(d, id::text, u"xyz");
    setItemText(d, id::text, u"");
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(storedCourse().holeNoteId[5], 0u);
  EXPECT_EQ(CbRecordCount(kNoteDb), 1u);  // hole 5's only
}

TEST_F(NotesScreen, TheHoleViewMenuNamesItsHole) {
  std::vector<std::u16string> seen;
  setMenuHook([&](Window* w, const std::vector<MenuEntry>&) {
    seen = menuTexts(w);
    return 0;
  });
  fromHoleView(6, [](Window* d) {
    pressMenuKey(d);
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Hole 7 Notes", u"Course", u"Round", u"Player"}));
}

// The main window passes on the hole the golfer is on; with none, the first.
TEST_F(NotesScreen, TheMainWindowOpensTheNotesOfTheCurrentHole) {
  struct Case {
    int current;
    const char16_t* title;
  } cases[] = {{4, u"Hole 5 Notes"}, {-1, u"Hole 1 Notes"}};
  for (const Case& c : cases) {
    session().setHole(c.current);
    std::u16string title;
    onNextDialog([&](Window* d) {
      pressMenuKey(d);
      sendCommand(d, cmd::cancel);
    });
    std::vector<std::u16string> seen;
    setMenuHook([&](Window* w, const std::vector<MenuEntry>&) {
      seen = menuTexts(w);
      return 0;
    });
    sendMessage(mainWindow(), WM_COMMAND, makeCommand(cmd::roundNotes, 0));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), c.title);
  }
  session().setHole(-1);
}

TEST_F(NotesScreen, TheRoundListOffersTheSelectedRoundsNoteAndTheOwners) {
  ASSERT_EQ(writeRoundOptions(0), 1);  // no question of units over the list
  ASSERT_TRUE(switchToView(dlg::roundList));
  onNextDialog([this](Window* d) {
    EXPECT_EQ(itemText(d, id::title), u"Round Notes");
    EXPECT_EQ(menuTexts(d), (std::vector<std::u16string>{u"Round", u"Player"}));
    setItemText(d, id::text, u"Windy day");
    sendCommand(d, cmd::courseNote);  // not offered here: nothing happens
    EXPECT_EQ(itemText(d, id::title), u"Round Notes");
    sendCommand(d, cmd::playerNote);  // saves the round's note first
    EXPECT_NE(storedRound().noteId, 0u);
    EXPECT_EQ(itemText(d, id::title), u"Player Notes");
    setItemText(d, id::text, u"Bring the hybrid");
    sendCommand(d, cmd::ok);
  });
  sendCommand(mainView(), cmd::roundNotes);
  EXPECT_EQ(stored(storedRound().noteId), std::optional<std::string>("Windy day"));
  EXPECT_EQ(stored(playerNote(kOwnerId)), std::optional<std::string>("Bring the hybrid"));
  EXPECT_EQ(playerNote(ann), 0u);
  EXPECT_EQ(storedCourse().courseNoteId, 0u);
}

// From the course editor: the course's note first, then any hole; switching saves the note
// shown, Cancel drops only the one shown, and none of the editor's unconfirmed entries land.
TEST_F(NotesScreen, TheCourseEditorKeepsItsEntriesWhileNotesAreSaved) {
  std::vector<std::function<void(Window*)>> steps;
  setDialogHook([&](Window* d) {
    ASSERT_FALSE(steps.empty());
    auto step = steps.front();
    steps.erase(steps.begin());
    step(d);
  });
  steps.push_back([&](Window* editor) {
    setItemText(editor, ids::courseEditor::name, u"Renamed");
    sendCommand(editor, cmd::editCourseNotes);
    sendCommand(editor, cmd::cancel);
  });
  steps.push_back([&](Window* d) {
    EXPECT_EQ(itemText(d, id::title), u"Course Notes");
    const std::vector<std::u16string> menu = menuTexts(d);
    ASSERT_EQ(menu.size(), 19u);
    EXPECT_EQ(menu[0], u"Course");
    EXPECT_EQ(menu[18], u"Hole 18");
    setItemText(d, id::text, u"Fast greens");
    sendCommand(d, cmd::holeNote1 + 2);
    EXPECT_EQ(itemText(d, id::title), u"Hole 3 Notes");
    setItemText(d, id::text, u"Lay up short");
    sendCommand(d, cmd::holeNote1 + 3);  // hole 3's note is saved before hole 4's shows
    EXPECT_EQ(stored(storedCourse().holeNoteId[2]), std::optional<std::string>("Lay up short"));
    setItemText(d, id::text, u"Never saved");
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(openScreen(dlg::courseEditor, nullptr, courseId), true);
  const CourseRecord after = storedCourse();
  EXPECT_EQ(std::string(fieldText(after.name, sizeof after.name)), "Lakes");
  EXPECT_EQ(stored(after.courseNoteId), std::optional<std::string>("Fast greens"));
  EXPECT_EQ(after.holeNoteId[3], 0u);
  EXPECT_EQ(CbRecordCount(kNoteDb), 2u);
}

TEST_F(NotesScreen, ThePlayerEditorEditsThatPlayersNoteOnly) {
  onNextDialog([this](Window* editor) {
    onNextDialog([](Window* d) {
      EXPECT_EQ(itemText(d, id::title), u"Player Notes");
      EXPECT_EQ(menuTexts(d), std::vector<std::u16string>{u"Player"});
      sendCommand(d, cmd::roundNote);  // not offered from here
      EXPECT_EQ(itemText(d, id::title), u"Player Notes");
      setItemText(d, id::text, u"Slices under pressure");
      sendCommand(d, cmd::ok);
    });
    sendCommand(editor, cmd::editPlayerNotes);
    sendCommand(editor, cmd::ok);
  });
  EXPECT_EQ(open(dlg::playerEditor, nullptr, ann), 1);
  // Done in the editor keeps the note the notes screen stored.
  EXPECT_EQ(stored(playerNote(ann)), std::optional<std::string>("Slices under pressure"));
  EXPECT_EQ(storedRound().noteId, 0u);

  // A player not stored yet has nowhere to keep a note.
  onNextDialog([](Window* editor) {
    sendCommand(editor, cmd::editPlayerNotes);
    sendCommand(editor, cmd::cancel);
  });
  const int before = beeps();
  EXPECT_EQ(open(dlg::playerEditor, nullptr, 0), 0);
  EXPECT_EQ(beeps(), before + 1);
  EXPECT_EQ(CbRecordCount(kNoteDb), 1u);
}

}  // namespace
}  // namespace cb
