// Every registered screen: controls inside the screen above the soft keys, none on top of
// another unless it says so, every text shown whole, and every screen opens in both
// orientations with its own template.
#include <gtest/gtest.h>

#include <string>

#include "kit/registry.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"

namespace cb {
namespace {

// Each comparison is strict, so controls that merely share an edge pass. One at x 0 with width 100
// and one at x 100 give 100 < 100, which is false.
bool overlap(const ControlTemplate& a, const ControlTemplate& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Takes the size of the whole screen, soft keys included. A null template returns at once because
// a screen may lack a square or landscape layout.
void checkTemplate(const char* screen, const DialogTemplate* t, int width, int height) {
  if (!t) return;
  const int clientH = height - kSoftKeyBarHeight;
  for (size_t i = 0; i < t->controls.size(); ++i) {
    const ControlTemplate& a = t->controls[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= width &&
                a.y + a.h <= clientH)
        << screen << " " << t->number << ": control " << a.id << " lies outside the screen";
    // Starting at i + 1 compares each pair once. The id check stands before the style test, so
    // controls that are hidden or allowed to overlap still need ids of their own.
    for (size_t j = i + 1; j < t->controls.size(); ++j) {
      const ControlTemplate& b = t->controls[j];
      EXPECT_NE(a.id, b.id) << screen << " " << t->number << ": id used twice";
      if ((a.style | b.style) & (kOverlaps | kHidden)) continue;
      EXPECT_FALSE(overlap(a, b)) << screen << " " << t->number << ": controls " << a.id << " and "
                                  << b.id << " overlap";
    }
  }
}

class Layout : public test::UiTest {};

TEST_F(Layout, EveryTemplateFitsAndNothingOverlaps) {
  // With no screen registered the loop would check nothing and the test would pass.
  ASSERT_FALSE(registeredScreens().empty());
  for (const ScreenDef* s : registeredScreens()) {
    const TemplateSet& set = s->templates;
    // Fatal, since the portrait template is dereferenced below when a landscape one exists.
    ASSERT_NE(set.portrait, nullptr) << s->name;
    EXPECT_NE(s->help, nullptr) << s->name;
    checkTemplate(s->name, set.portrait, 240, 320);
    checkTemplate(s->name, set.square, 240, 240);
    checkTemplate(s->name, set.landscape, 320, 240);
    // A rotation moves every control: both layouts name the same ones.
    if (const DialogTemplate* l = set.landscape) {
      EXPECT_EQ(l->controls.size(), set.portrait->controls.size()) << s->name;
      // Ids are compared by position, so both layouts must list their controls in the same order.
      // The double bound keeps a difference in size, reported above, from reading past the shorter
      // list.
      for (size_t i = 0; i < l->controls.size() && i < set.portrait->controls.size(); ++i)
        EXPECT_EQ(l->controls[i].id, set.portrait->controls[i].id) << s->name;
    }
  }
}

// Every control's text is shown whole, in the screen as the golfer sees it.
void checkTextsFit(const ScreenDef& s, Window* w) {
  // chooseTemplate is given no size, so the caller sets the screen size before the window opens.
  for (const ControlTemplate& c : chooseTemplate(s.templates)->controls)
    EXPECT_TRUE(textFits(w, c.id))
        << s.name << " " << templateNumber(w) << ": the text of " << c.id << " is cut off";
}

TEST_F(Layout, EveryScreenOpensInBothOrientationsWithNothingCut) {
  writeRoundOptions(0);
  for (const ScreenDef* s : registeredScreens()) {
    for (bool landscape : {false, true}) {
      setScreenSize(landscape ? 320 : 240, landscape ? 240 : 320);
      // A screen without a landscape template is expected to open with its portrait one even at
      // 320 by 240.
      const DialogTemplate* expected =
          landscape && s->templates.landscape ? s->templates.landscape : s->templates.portrait;
      // Stays 0 if a modal screen never reaches the hook, and the comparison after the branches
      // then reports it.
      int shown = 0;
      if (s->kind == ScreenKind::view) {
        Window* w = createView(*s, s->sampleParam);
        ASSERT_NE(w, nullptr) << s->name;
        shown = templateNumber(w);
        checkTextsFit(*s, w);
        destroyWindow(w);
      } else {
        // The hook is set before runScreen, because the checks must happen while the modal screen
        // is open, and it must end the dialog itself.
        onNextDialog([&](Window* d) {
          shown = templateNumber(d);
          checkTextsFit(*s, d);
          endDialog(d, 0);
        });
        runScreen(nullptr, *s, s->sampleParam);
      }
      EXPECT_EQ(shown, expected->number) << s->name << (landscape ? " landscape" : " portrait");
    }
  }
}

}  // namespace
}  // namespace cb
