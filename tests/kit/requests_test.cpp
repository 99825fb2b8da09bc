// A screen's request is typed: the screen names the type it takes, and opening it with another,
// by number or by its definition, opens nothing.
#include <gtest/gtest.h>

#include "courses/screens/course_screens.h"
#include "games/game_view_request.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "records/course_record.h"
#include "shell/ui_fixture.h"

namespace cb {
namespace {

class RequestsTest : public test::UiTest {};

TEST_F(RequestsTest, AScreenOpensWithItsOwnRequestAndReadsItBack) {
  const CourseAdMessage message{u"Twilight golf", u"Nine holes after 5 pm."};
  std::u16string shown;
  onNextDialog([&](Window* d) {
    shown = itemText(d, ids::courseMessage::headline);
    endDialog(d, 1);
  });
  intptr_t result = 0;
  EXPECT_TRUE(openScreen(dlg::courseMessage, mainView(), &message, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown, u"Twilight golf");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(RequestsTest, AnotherTypeOpensNothingAndBeeps) {
  bool opened = false;
  setDialogHook([&](Window* d) {
    opened = true;
    endDialog(d, 0);
  });
  GameViewRequest wrong{};
  EXPECT_FALSE(openScreen(dlg::courseMessage, mainView(), &wrong));
  EXPECT_EQ(openScreen(*findScreen(dlg::courseMessage), mainView(), &wrong), 0);
  // A screen that takes no request, and a number nobody registered.
  EXPECT_FALSE(openScreen(dlg::about, mainView(), &wrong));
  EXPECT_FALSE(openScreen(9999, mainView(), &wrong));
  // Opened by number, a screen with an opener takes the opener's number, never a request: the
  // tee editor's opener reads a tee.
  CourseRecord course{};
  TeeEditing editing{&course, 0};
  EXPECT_FALSE(openScreen(dlg::teeEditor, mainView(), &editing));
  EXPECT_FALSE(opened);
  EXPECT_EQ(beeps(), 5);
}

}  // namespace
}  // namespace cb
