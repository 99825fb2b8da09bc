// The list of courses to download (dialog 452): it searches the course server as it opens and
// lists the courses found by name, marked when GPS data comes with them; "Download" fetches the
// chosen one and stores it as a new course. The server is asked on a thread of its own, so the
// screen answers the golfer (Cancel above all) however slowly the server does.
#include <algorithm>
#include <memory>

#include "courses/course_download.h"
#include "courses/course_list.h"
#include "courses/course_text.h"
#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "platform/locale.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kCourseDownloadBar = 2065;
constexpr BarDef kBars[] = {
    {kCourseDownloadBar, {cmd::ok, u"Download"}, kCancel},
};

// It asks the server as it opens and shows its bar until the answer is in: the gallery
// pictures it with the list, once the bar has gone.
constexpr ScreenSample kSample{.busyControl = ids::courseDownload::progress};

namespace id = ids::courseDownload;

constexpr int kMsgDownloadFailed = 7027;      // "Error downloading course."
constexpr int kMsgCourseNotSaved = 7028;      // "%s\n\nCould not save golf course."
constexpr int kSearchProgressLines = 25;      // the bar's range while searching, in lines
constexpr int kDownloadProgressBytes = 1500;  // and while downloading, in bytes

constexpr char16_t kLabelText[] = u"Select a course to download:";
constexpr char16_t kAccessingText[] = u"Accessing Caddiebrain web site...";

// The "Accessing" text and the bar take the list's place while the server is asked.
constexpr ControlTemplate kPortrait[] = {
    {id::label, Ctl::text, kLabelText, 0, 8, 6, 224, 22},
    {id::list, Ctl::listView, nullptr, kOverlaps, 0, 32, 240, 262},
    {id::accessing, Ctl::text, kAccessingText, kCenter | kHidden | kOverlaps, 8, 110, 224, 24},
    {id::progress, Ctl::progress, nullptr, kHidden | kOverlaps, 20, 140, 200, 18},
};
constexpr ControlTemplate kLandscape[] = {
    {id::label, Ctl::text, kLabelText, 0, 8, 4, 304, 22},
    {id::list, Ctl::listView, nullptr, kOverlaps, 0, 28, 320, 186},
    {id::accessing, Ctl::text, kAccessingText, kCenter | kHidden | kOverlaps, 8, 80, 304, 24},
    {id::progress, Ctl::progress, nullptr, kHidden | kOverlaps, 40, 110, 240, 18},
};
constexpr DialogTemplate kPortraitTemplate{dlg::courseDownload, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{dlg::courseDownloadLandscape, kLandscape};

enum Icon { kNoGps = 0, kGps = 1 };  // the course list's icons

// The exchange runs on a thread of its own; the screen looks at it this often to move the bar
// and to take the result, and answers the golfer in between.
constexpr int kPollTimer = 1;
constexpr int kPollMs = 25;

struct DownloadState {
  CourseDownloadRequest* request = nullptr;  // null when opened on its own
  // The search or the download under way; ending the screen ends it with the screen.
  std::unique_ptr<CourseExchange> exchange;
  bool searching = false;  // what the exchange is
};

void showBusy(Window* w, int range) {
  hideItem(w, id::label);
  hideItem(w, id::list);
  setProgressRange(w, id::progress, 0, range);
  setProgress(w, id::progress, 0);
  showItem(w, id::accessing);
  showItem(w, id::progress);
  // The keyboard stays on the screen while its list is hidden, for Cancel and Back.
  focusItem(w, id::progress);
}

void showList(Window* w) {
  hideItem(w, id::accessing);
  hideItem(w, id::progress);
  showItem(w, id::label);
  showItem(w, id::list);
  focusItem(w, id::list);
}

void start(Window* w, std::unique_ptr<CourseExchange> exchange, bool searching) {
  DownloadState& state = *stateOf<DownloadState>(w);
  state.exchange = std::move(exchange);
  state.searching = searching;
  setTimer(w, kPollTimer, kPollMs);
}

bool lessByName(const CourseRow& a, const CourseRow& b) {
  return courseNameLess(toWide(a.name), toWide(b.name));
}

// A search that found nothing usable: the search screen shows why in its message line. Opened on
// its own, the screen says it and stays, empty.
void searchFailed(Window* w, int message) {
  DownloadState& state = *stateOf<DownloadState>(w);
  if (state.request != nullptr) {
    state.request->message = loadText(message);
    endDialog(w, 0);
    return;
  }
  showList(w);
  messageBox(w, MB_OK | MB_ICONEXCLAMATION, message);
}

void searched(Window* w, SearchOutcome found) {
  if (!found.connected) return searchFailed(w, kMsgNoCourseServer);
  if (found.rows.empty()) return searchFailed(w, kMsgNoCoursesFound);
  std::stable_sort(found.rows.begin(), found.rows.end(), lessByName);
  for (const CourseRow& row : found.rows)
    lvAddRow(w, id::list, {toWide(row.name)}, static_cast<intptr_t>(row.id),
             row.gps ? kGps : kNoGps);
  if (found.rows.size() >= kCoursesShownBeforeWarning)
    setItemText(w, id::label, loadText(kMsgMoreThan25Courses));
  showList(w);
  lvSelect(w, id::list, 0);
}

void fetched(Window* w, const FetchOutcome& outcome) {
  switch (outcome.result) {
    case CourseFetch::stored:
      // The course list, when open, selects the new course; else the next one opening does.
      selectNewCourse(session().newCourse, outcome.courseId);
      endDialog(w, 1);
      return;
    case CourseFetch::noConnection:
      messageBox(w, MB_OK | MB_ICONEXCLAMATION, kMsgNoCourseServer);
      break;
    case CourseFetch::tooShort:
      break;
    case CourseFetch::invalid:
      messageBox(w, MB_OK | MB_ICONEXCLAMATION, kMsgDownloadFailed);
      break;
    case CourseFetch::notSaved:
      tellWrite(w, outcome.stored, kMsgCourseNotSaved, {toWide(outcome.courseName)});
      break;
    case CourseFetch::malformedKey:
      messageBox(w, MB_OK | MB_ICONSTOP, kMsgCourseKeyMalformed);
      break;
  }
  if (isWindow(w) && !dialogEnded(w)) showList(w);
}

// Moves the bar while the server answers; once it is over, takes the result here, on the
// window's thread, where the store is written. Only an exchange nobody cancelled gets this far.
void poll(Window* w) {
  DownloadState& state = *stateOf<DownloadState>(w);
  if (!state.exchange) return killTimer(w, kPollTimer);
  const CourseExchange::Progress now = state.exchange->progress();
  if (!now.done) {
    if (state.searching)
      setProgress(w, id::progress, std::min(now.lines, kSearchProgressLines));
    else
      setProgress(w, id::progress,
                  static_cast<int>(std::min<uint64_t>(now.bytes, kDownloadProgressBytes)));
    return;
  }
  // Taken out first: the message boxes below run the event loop, and the timer is done.
  killTimer(w, kPollTimer);
  std::unique_ptr<CourseExchange> done = std::move(state.exchange);
  if (state.searching)
    searched(w, finishCourseSearch(*done));
  else
    fetched(w, finishCourseFetch(*done));
}

void init(Window* w, intptr_t param) {
  DownloadState& state = makeState<DownloadState>(w);
  state.request = requestOf<CourseDownloadRequest>(w, param);
  lvAddColumn(w, id::list, loadText(txt::golfCourse), 40);
  lvFitLastColumn(w, id::list);
  lvSetImages(w, id::list, {"course", "gps"});
  showBusy(w, kSearchProgressLines);
  const CourseSearch what =
      state.request && state.request->search ? *state.request->search : CourseSearch{};
  start(w, startCourseSearch(what), true);
}

void download(Window* w) {
  DownloadState& state = *stateOf<DownloadState>(w);
  const int row = lvSelected(w, id::list);
  if (state.exchange || row < 0) {
    beep();
    return;
  }
  // Asked before anything is sent: the answer could only be deciphered with another key.
  if (!courseTextKey()) {
    FetchOutcome refused;
    refused.result = CourseFetch::malformedKey;
    fetched(w, refused);
    return;
  }
  const auto course = static_cast<uint32_t>(lvRowData(w, id::list, row));
  showBusy(w, kDownloadProgressBytes);
  start(w, startCourseFetch(course), false);
}

// Cancel, whatever is under way: the transfer stops now and nothing it brought is stored.
void cancel(Window* w) {
  if (DownloadState* state = stateOf<DownloadState>(w)) state->exchange.reset();
  endDialog(w, 0);
}

constexpr CommandRow kCommands[] = {{cmd::ok, download}, {cmd::cancel, cancel}};

void timer(Window* w, int timer) {
  if (timer == kPollTimer) poll(w);
}

intptr_t courseDownloadProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      init(w, lParam);
      return 0;  // the focus is on the list
    case WM_DESTROY:
      // Closed some other way (Back, the program ending): the transfer ends with the screen.
      if (DownloadState* state = stateOf<DownloadState>(w)) state->exchange.reset();
      return 0;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n && n->id == id::list && n->code == NM_DBLCLK) download(w);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kCourseDownloadScreen{
    .name = "course_download",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = courseDownloadProc,
    .commands = kCommands,
    .onTimer = timer,
    .bar = kCourseDownloadBar,
    .bars = kBars,
    .help = "downloadCourse",
    .request = &typeid(CourseDownloadRequest),
    .sample = &kSample,
};

}  // namespace cb
