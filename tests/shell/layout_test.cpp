// Every template of every screen: controls inside the screen above the soft keys, none on top of
// another unless it says so; and every screen opens in both orientations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/gallery.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"

namespace cb {
namespace {

bool overlap(const ControlTemplate& a, const ControlTemplate& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void checkTemplate(const char* screen, const DialogTemplate* t, int width, int height) {
  if (!t) return;
  const int clientH = height - kSoftKeyBarHeight;
  for (size_t i = 0; i < t->controls.size(); ++i) {
    const ControlTemplate& a = t->controls[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= width &&
                a.y + a.h <= clientH)
        << screen << " " << t->number << ": control " << a.id << " lies outside the screen";
    for (size_t j = i + 1; j < t->controls.size(); ++j) {
      const ControlTemplate& b = t->controls[j];
      if ((a.style | b.style) & (kOverlaps | kHidden)) continue;
      EXPECT_FALSE(overlap(a, b)) << screen << " " << t->number << ": controls " << a.id << " and "
                                  << b.id << " overlap";
      EXPECT_NE(a.id, b.id) << screen << " " << t->number << ": id used twice";
    }
  }
}

TEST(Layout, EveryTemplateFitsAndNothingOverlaps) {
  ASSERT_FALSE(galleryScreens().empty());
  for (const GalleryScreen& s : galleryScreens()) {
    ASSERT_NE(s.templates->portrait, nullptr) << s.name;
    checkTemplate(s.name, s.templates->portrait, 240, 320);
    checkTemplate(s.name, s.templates->square, 240, 240);
    checkTemplate(s.name, s.templates->landscape, 320, 240);
    // A rotation moves every control: both layouts name the same ones.
    if (const DialogTemplate* l = s.templates->landscape) {
      EXPECT_EQ(l->controls.size(), s.templates->portrait->controls.size()) << s.name;
      for (size_t i = 0; i < l->controls.size() && i < s.templates->portrait->controls.size(); ++i)
        EXPECT_EQ(l->controls[i].id, s.templates->portrait->controls[i].id) << s.name;
    }
  }
}

class LayoutScreens : public test::UiTest {};

// A fixed text must fit its box: on one line when the box is one line high, else within the
// lines it has room for (a little less, as words wrap).
void checkTextsFit(const char* screen, Window* w, const TemplateSet& set) {
  const DialogTemplate* t = chooseTemplate(set);
  for (const ControlTemplate& c : t->controls) {
    if ((c.kind != Ctl::text && c.kind != Ctl::utext) || !c.text || !*c.text) continue;
    const int lines = std::max(1, c.h / 15);
    const int width = textWidth(w, c.id, c.text);
    EXPECT_LE(width, lines == 1 ? c.w : lines * c.w * 9 / 10)
        << screen << " " << t->number << ": the text of " << c.id << " is cut off";
  }
}

TEST_F(LayoutScreens, EveryScreenOpensInBothOrientations) {
  writeRoundOptions(0);
  for (const GalleryScreen& s : galleryScreens()) {
    for (bool landscape : {false, true}) {
      setScreenSize(landscape ? 320 : 240, landscape ? 240 : 320);
      int expected =
          (landscape && s.templates->landscape ? s.templates->landscape : s.templates->portrait)
              ->number;
      int shown = 0;
      if (s.view) {
        Window* w = createView(mainWindow(), s.proc, *s.templates, s.param);
        ASSERT_NE(w, nullptr) << s.name;
        shown = templateNumber(w);
        checkTextsFit(s.name, w, *s.templates);
        destroyWindow(w);
      } else {
        onNextDialog([&](Window* d) {
          shown = templateNumber(d);
          checkTextsFit(s.name, d, *s.templates);
          endDialog(d, 0);
        });
        runDialog(nullptr, s.proc, s.param, *s.templates);
      }
      EXPECT_EQ(shown, expected) << s.name << (landscape ? " landscape" : " portrait");
    }
  }
}

}  // namespace
}  // namespace cb
