// The course screens' tests: a fresh store with the window layer, courses made to measure, and
// a script for the modal screens that open one over another (each step acts on the next screen
// that opens and must end it; a screen opening with the script run out is cancelled).
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>

#include "courses/course_list.h"
#include "courses/screens/course_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "shell/ui_fixture.h"

namespace cb::test {

class CourseUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setDialogHook([this](Window* d) {
      if (script.empty()) {
        if (strictScript) ADD_FAILURE() << "no step for dialog " << templateNumber(d);
        endDialog(d, 0);
        return;
      }
      auto step = std::move(script.front());
      script.pop_front();
      step(d);
      // A step cut short by a failed assertion leaves its screen open: it is closed, so that the
      // test ends instead of waiting for keys that never come.
      if (HasFatalFailure() && isWindow(d) && !dialogEnded(d)) endDialog(d, 0);
    });
  }

  // A stored course with the given tee names, every hole par 4 and stroke index = hole number.
  static CourseRecord makeCourse(const char* name,
                                 std::initializer_list<const char*> tees = {"Blue"}) {
    CourseRecord c = blankCourse();
    std::strncpy(c.name, name, sizeof c.name - 1);
    int t = 0;
    for (const char* tee : tees) {
      std::strncpy(c.teeName[t], tee, sizeof c.teeName[t] - 1);
      for (int h = 0; h < kCourseHoleCount; ++h) {
        c.par[t][h] = 4;
        c.holeHandicap[t][h] = static_cast<uint8_t>(h + 1);
        c.length[t][h] = static_cast<uint16_t>(300 + h);
      }
      c.teeTotalPar[t] = 72;
      ++t;
    }
    EXPECT_EQ(addCourse(c), WriteResult::saved);
    return c;
  }
  static CourseRecord stored(uint32_t id) {
    CourseRecord c{};
    EXPECT_EQ(loadCourse(id, c), 1) << id;
    return c;
  }
  static std::string text(const char* field, size_t size) {
    return std::string(fieldText(field, size));
  }
  // The numbers of the message boxes shown so far.
  std::vector<int> shown() const {
    std::vector<int> out;
    for (const MessageBoxCall& b : boxes) out.push_back(b.number);
    return out;
  }

  std::deque<std::function<void(Window*)>> script;
  bool strictScript = false;  // a screen opening with the script run out is a failure
};

}  // namespace cb::test
