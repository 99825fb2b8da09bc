// The course message (dialog 232): a course's headline and text, shown once over the round list
// when a round on that course is left. Counting the showing is the course logic's business
// (checkCourseAd); this screen only shows what it is handed.
#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "records/course_record.h"

namespace cb {
namespace {

namespace id = ids::courseMessage;

constexpr ControlTemplate kPortrait[] = {
    {id::headline, Ctl::text, nullptr, kBold, 8, 12, 224, 44},
    {id::body, Ctl::text, nullptr, 0, 8, 64, 224, 222},
};
constexpr ControlTemplate kLandscape[] = {
    {id::headline, Ctl::text, nullptr, kBold, 8, 8, 304, 30},
    {id::body, Ctl::text, nullptr, 0, 8, 44, 304, 164},
};
constexpr DialogTemplate kPortraitTemplate{dlg::courseMessage, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::courseMessage), kLandscape};

// What the gallery and the screen tests show.
const CourseAdMessage kSample{u"Twilight golf at Riverside Links",
                              u"Play nine holes after 5 pm for half the green fee, every "
                              u"weekday through September. Ask at the pro shop."};

void fill(Window* w, intptr_t param) {
  const auto* message = requestOf<const CourseAdMessage>(w, param);
  if (message == nullptr) return;
  setItemText(w, id::headline, message->headline);
  setItemText(w, id::body, message->body);
}

constexpr Form kForm{fill, nullptr};

intptr_t courseMessageProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kCourseMessageScreen{
    .name = "course_message",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = courseMessageProc,
    .bar = bar::about,  // "Done" alone: the message is only read
    .help = "coursemessage",
    .sampleParam = reinterpret_cast<intptr_t>(&kSample),
    .request = &typeid(CourseAdMessage),
};

}  // namespace cb
