// The course message (dialog 232), shown when a round on its course is left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "courses/course_ui.h"
#include "kit/session.h"
#include "rounds/screens/round_views.h"
#include "store/settings.h"
#include "store/store.h"

namespace cb {
namespace {

namespace message = ids::courseMessage;

// Steps pushed on script run when a dialog opens, so a step that never runs means that no dialog
// appeared. The test reads the message's disappearance from that.
class CourseMessageScreen : public test::CourseUiTest {};

TEST_F(CourseMessageScreen, LeavingARoundShowsTheCoursesMessageAndCountsIt) {
  writeRoundOptions(0);
  const std::string headline = "Twilight golf", body = "Half price after 5 pm.";
  AdRecord head{};
  head.showingsLeft = 2;
  head.headlineOffset = sizeof head;
  // The body starts after the headline and its zero: "Twilight golf" has 13 characters, so it lies
  // 14 bytes past headlineOffset.
  head.bodyOffset = static_cast<uint16_t>(sizeof head + headline.size() + 1);
  std::vector<uint8_t> bytes(sizeof head);
  std::memcpy(bytes.data(), &head, sizeof head);
  bytes.insert(bytes.end(), headline.begin(), headline.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.push_back(0);
  uint32_t adId = 0;
  ASSERT_EQ(CbNewRecord(kAdDb, bytes.data(), uint32_t(bytes.size()), &adId, 1), 1);
  CourseRecord course = makeCourse("Lakes");
  course.adId = adId;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  session().course = course;

  // One round more than the showings left: passes 0 and 1 must open the dialog, pass 2 must not.
  for (int showing = 0; showing < 3; ++showing) {
    bool shownNow = false;
    script.push_back([&](Window* d) {
      shownNow = true;
      EXPECT_EQ(templateNumber(d), dlg::courseMessage);
      EXPECT_EQ(itemText(d, message::headline), u"Twilight golf");
      EXPECT_EQ(itemText(d, message::body), u"Half price after 5 pm.");
      sendCommand(d, cmd::ok);
    });
    closeRound();
    // Two showings were left: shown twice, then gone with the course's reference.
    EXPECT_EQ(shownNow, showing < 2) << showing;
    // The third pass leaves its step unused. It holds a reference to that pass's shownNow, so it
    // must not outlive the pass.
    script.clear();
  }
  EXPECT_EQ(stored(course.id).adId, 0u);
  EXPECT_FALSE(CbFindRecord(kAdDb, adId));
}

}  // namespace
}  // namespace cb
