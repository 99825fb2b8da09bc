// The main window's views and the screens opened over them. Screens of other parts of the
// program register here (registerAllScreens lists them), so that the round list and the main
// window can open them without knowing them; a screen not registered yet answers with a beep.
#pragma once

#include <cstdint>

#include "platform/ask.h"
#include "platform/window.h"

namespace cb {

// View dialog numbers.
constexpr int kRoundListView = 200;
constexpr int kNewRoundView = 201;
constexpr int kPlayersView = 203;
constexpr int kGamesView = 206;
constexpr int kHoleView = 209;
constexpr int kSummaryView = 223;
constexpr int kResultsView = 224;

// Sent to the main view after a screen over it changed the open round (preferences, timer): the
// hole view shows its information line, running totals and elapsed time again.
constexpr uint32_t WM_ROUNDCHANGED = WM_USER + 100;

// Makes a view (not yet the main view); null when it cannot.
using ViewMaker = Window* (*)();
void registerView(int dialog, ViewMaker make);
// Makes the view, makes it the main view and destroys the previous one. False (with a beep)
// when the view is not registered or could not be made; the current view then stays.
bool switchToView(int dialog);

// A screen opened from a view or the main window: a dialog number (219 scorecard, 236 posting,
// 215 course list, 216 player list, 449 course search, 229 notes, 233 receive, 234 send) or a
// main window command (5198 players, 5201 distance calculator, ...). Returns the screen's
// result.
using ScreenOpener = intptr_t (*)(Window* owner, intptr_t param);
void registerScreen(int key, ScreenOpener open);
bool screenRegistered(int key);
// Opens it; false with a beep when nothing is registered under key.
bool openScreen(int key, Window* owner, intptr_t param = 0, intptr_t* result = nullptr);

// Registers the screens of every part of the program that has them.
void registerAllScreens();

// Asks and tells through message boxes owned by owner.
Ask screenAsk(Window* owner);

// The round transitions with their views.
bool resumeRound(uint32_t id);  // true when the round's view is shown
void closeRound();              // back to the round list; the course's message once
void showRoundList();

// Screens of the shell.
intptr_t showAbout(Window* owner, intptr_t param);        // 214; param 0: closes after 2 s
intptr_t showPreferences(Window* owner, intptr_t param);  // 227
intptr_t showRoundTimer(Window* owner, intptr_t param);   // 228
void askUnitOfLengths(Window* owner);                     // 226

// The main window procedure (it also takes WM_USER with an imported course's id).
intptr_t mainWindowProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Preselection of a course handed over while no course list was open (read by the course list).
uint32_t takeNewCourseSelection();
void setNewCourseSelection(uint32_t id);

// Sets up everything the screens need: custom controls, images, keypad, message boxes.
void startUserInterface();

}  // namespace cb
