// The course search (dialog 449): a course name, a city, a state and a country to look for on the
// course server. "Search" lists what the server has in the download screen; a course downloaded
// there closes this screen too, and a failed search leaves its message here.
#include "courses/course_download.h"
#include "courses/course_search_lists.h"
#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "platform/locale.h"

namespace cb {

// Runs a small form and hands its contents to a nested screen. On OK the two text fields and two
// lists become a CourseSearch, and a request pointing to it goes to the download screen through
// runScreen, which returns when that screen closes. A result of 1 ends this dialog with 1 as well;
// any other result keeps it open and shows the message found in the request. SearchState lives
// with the window and blocks a second search while the first is running.
extern const ScreenDef kCourseDownloadScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kCourseSearchBar = 2064;
constexpr BarDef kBars[] = {
    {kCourseSearchBar, {cmd::ok, u"Search"}, kCancel},
};

namespace id = ids::courseSearch;

constexpr int kMaxFieldChars = 255;

constexpr ControlTemplate kPortrait[] = {
    {id::nameLabel, Ctl::text, u"Course name:", 0, 8, 10, 224, 20},
    {id::name, Ctl::edit, nullptr, 0, 8, 32, 224, 24},
    {id::cityLabel, Ctl::text, u"City:", 0, 8, 66, 60, 24},
    {id::city, Ctl::edit, nullptr, 0, 72, 66, 160, 24},
    {id::stateLabel, Ctl::text, u"State:", 0, 8, 98, 60, 24},
    {id::state, Ctl::spinner, nullptr, 0, 72, 98, 160, 24},
    {id::countryLabel, Ctl::text, u"Country:", 0, 8, 130, 60, 24},
    {id::country, Ctl::spinner, nullptr, 0, 72, 130, 160, 24},
    {id::message, Ctl::text, nullptr, kMultiLine, 8, 170, 224, 80},
};
constexpr ControlTemplate kLandscape[] = {
    {id::nameLabel, Ctl::text, u"Course name:", 0, 8, 8, 100, 24},
    {id::name, Ctl::edit, nullptr, 0, 112, 8, 200, 24},
    {id::cityLabel, Ctl::text, u"City:", 0, 8, 40, 100, 24},
    {id::city, Ctl::edit, nullptr, 0, 112, 40, 200, 24},
    {id::stateLabel, Ctl::text, u"State:", 0, 8, 72, 100, 24},
    {id::state, Ctl::spinner, nullptr, 0, 112, 72, 200, 24},
    {id::countryLabel, Ctl::text, u"Country:", 0, 8, 104, 100, 24},
    {id::country, Ctl::spinner, nullptr, 0, 112, 104, 200, 24},
    {id::message, Ctl::text, nullptr, kMultiLine, 8, 140, 304, 64},
};
constexpr DialogTemplate kPortraitTemplate{dlg::courseSearch, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{dlg::courseSearchLandscape, kLandscape};

struct SearchState {
  bool downloading = false;  // the download screen is open over this one
};

void init(Window* w) {
  makeState<SearchState>(w);
  limitText(w, id::name, kMaxFieldChars);
  limitText(w, id::city, kMaxFieldChars);
  // Rows go in unsorted, in the order of searchStates(), because searchOf later turns the selected
  // row back into a value through stateField. The country list below depends on its order in the
  // same way.
  for (std::string_view state : searchStates()) listAdd(w, id::state, toWide(state));
  for (const CountryChoice& country : searchCountries())
    listAdd(w, id::country, toWide(country.name));
  // Preselecting the first row means searchOf finds a selection even when the user never opens the
  // lists.
  listSelect(w, id::state, 0);
  listSelect(w, id::country, 0);
  focusItem(w, id::name);
}

CourseSearch searchOf(Window* w) {
  return {toNarrow(itemText(w, id::name)), toNarrow(itemText(w, id::city)),
          std::string(stateField(listSelected(w, id::state))),
          std::string(countryField(listSelected(w, id::country)))};
}

void search(Window* w) {
  SearchState& state = *stateOf<SearchState>(w);
  if (state.downloading) return;
  setItemText(w, id::message, u"");
  const CourseSearch fields = searchOf(w);
  CourseDownloadRequest request{&fields, {}};
  state.downloading = true;
  const intptr_t result = runScreen(w, kCourseDownloadScreen, &request);
  if (!isWindow(w)) return;
  state.downloading = false;
  if (result == 1) {
    endDialog(w, 1);
    return;
  }
  setItemText(w, id::message, request.message);
}

constexpr CommandRow kCommands[] = {{cmd::ok, search}, {cmd::cancel, cancelScreen}};

intptr_t courseSearchProc(Window* w, uint32_t msg, uintptr_t, intptr_t) {
  if (msg == WM_INITDIALOG) init(w);
  return 0;  // the focus is on the name
}

}  // namespace

extern const ScreenDef kCourseSearchScreen{
    .name = "course_search",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = courseSearchProc,
    .commands = kCommands,
    .bar = kCourseSearchBar,
    .bars = kBars,
    .help = "findCourse",
};

}  // namespace cb
