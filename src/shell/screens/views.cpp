// Switching views, the registry of screens, and the round transitions that pick a view.
#include "shell/views.h"

#include <map>

#include "courses/course_record.h"
#include "rounds/round_list.h"
#include "rounds/round_record.h"
#include "text/message_box.h"
#include "text/times.h"

namespace cb {
namespace {

// A static inside a function is built on first use, so registration doesn't depend on the order of
// start-up.
std::map<int, ViewMaker>& views() {
  static std::map<int, ViewMaker> m;
  return m;
}
std::map<int, ScreenOpener>& screens() {
  static std::map<int, ScreenOpener> m;
  return m;
}

// 0 means no course is waiting.
uint32_t gNewCourse = 0;

std::vector<TextArg> textArgs(const AskArgs& args) {
  std::vector<TextArg> out;
  for (const AskArg& a : args) {
    if (auto* n = std::get_if<int64_t>(&a))
      out.emplace_back(static_cast<long long>(*n));
    else if (auto* s = std::get_if<std::u16string>(&a))
      out.emplace_back(*s);
    else
      out.emplace_back(loadText(std::get<StringId>(a).id));
  }
  return out;
}

uint32_t iconFlags(AskIcon icon) {
  switch (icon) {
    case AskIcon::information:
      return MB_ICONINFORMATION;
    case AskIcon::question:
      return MB_ICONQUESTION;
    case AskIcon::warning:
      return MB_ICONEXCLAMATION;
    case AskIcon::stop:
      return MB_ICONSTOP;
    default:
      return 0;
  }
}

}  // namespace

// A later maker for the same dialog replaces the earlier one; an empty one removes the entry.
void registerView(int dialog, ViewMaker make) {
  if (make)
    views()[dialog] = make;
  else
    views().erase(dialog);
}

// The new view is made before the old one goes, so a missing or failed maker beeps and leaves the
// current view up.
bool switchToView(int dialog) {
  auto it = views().find(dialog);
  Window* next = it == views().end() ? nullptr : it->second();
  if (!next) {
    beep();
    return false;
  }
  Window* old = mainView();
  setMainView(next);
  // Should a maker hand back the view already shown, it must not be destroyed.
  if (old && old != next) destroyWindow(old);
  return true;
}

void registerScreen(int key, ScreenOpener open) {
  if (open)
    screens()[key] = open;
  else
    screens().erase(key);
}
bool screenRegistered(int key) { return screens().count(key) != 0; }

// result is written only when an opener ran; an unknown key leaves it as it was.
bool openScreen(int key, Window* owner, intptr_t param, intptr_t* result) {
  auto it = screens().find(key);
  if (it == screens().end()) {
    beep();
    return false;
  }
  intptr_t r = it->second(owner, param);
  if (result) *result = r;
  return true;
}

// Both functions keep a copy of the owner pointer, so a window passed here must outlive the Ask.
Ask screenAsk(Window* owner) {
  Ask ask;
  ask.yesNo = [owner](int id, const AskArgs& args, AskIcon icon) {
    std::vector<TextArg> a = textArgs(args);
    return messageBoxArgs(owner, MB_YESNO | iconFlags(icon), id, a) == IDYES;
  };
  ask.tell = [owner](int id, const AskArgs& args, AskIcon icon) {
    std::vector<TextArg> a = textArgs(args);
    messageBoxArgs(owner, MB_OK | iconFlags(icon), id, a);
  };
  return ask;
}

bool resumeRound(uint32_t id) {
  if (!openRound(id)) return false;
  // Indexed by viewForRound's value, so the order must follow its enumerators: 0 is players, 1 the
  // hole, 2 the summary.
  static constexpr int kViewOf[] = {kPlayersView, kHoleView, kSummaryView};
  if (switchToView(kViewOf[static_cast<int>(viewForRound())])) return true;
  forgetOpenRound();  // its screen is not there: the round is not open after all
  return false;
}

void showRoundList() { switchToView(kRoundListView); }

// The list comes up first, so that the ad's box is owned by it and not by the view being replaced.
void closeRound() {
  forgetOpenRound();
  showRoundList();
  if (auto ad = checkCourseAd(currentCourse(), timeNow())) {
    std::u16string text = ad->headline;
    if (!ad->body.empty()) text += u"\n\n" + ad->body;
    messageBoxText(mainView(), MB_OK | MB_ICONINFORMATION, text, u"Caddiebrain");
  }
}

// Reading clears: after setNewCourseSelection(7) the first call gives 7, the next 0.
uint32_t takeNewCourseSelection() {
  uint32_t id = gNewCourse;
  gNewCourse = 0;
  return id;
}
void setNewCourseSelection(uint32_t id) { gNewCourse = id; }

}  // namespace cb
