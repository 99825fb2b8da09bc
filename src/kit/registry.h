// The screens of every part, by dialog number, and the commands that open them. Each part
// registers its own at start-up (registerRoundScreens, ...), so a screen opens another by its
// number without knowing it; a screen not registered yet answers with a beep. The gallery and
// the screen tests walk registeredScreens().
#pragma once

#include <cstdint>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/window.h"

namespace cb {

using ScreenOpener = intptr_t (*)(Window* owner, intptr_t param);

// Registers screen under its dialog number. open, when given, is how it opens (a screen that
// needs more than its parameter); otherwise it opens as openScreen(screen, ...) does.
void registerScreen(const ScreenDef& screen, ScreenOpener open = nullptr);
// A command of the main window or a menu that opens a screen of another part.
void registerCommand(int command, ScreenOpener open);
// Takes a registration back (tests that stand in for a screen).
void unregisterScreen(int dialog);

const ScreenDef* findScreen(int dialog);
bool commandRegistered(int command);
// In the order they were registered.
std::vector<const ScreenDef*> registeredScreens();

// Opens a screen by its definition: a view becomes the main view (result 1, or 0 when it could
// not be made); a modal screen runs over owner and its result is returned.
intptr_t openScreen(const ScreenDef& screen, Window* owner, intptr_t param = 0);
// Opens the screen registered under dialog; false with a beep when there is none.
bool openScreen(int dialog, Window* owner, intptr_t param = 0, intptr_t* result = nullptr);
// Carries out a registered command; false with a beep when there is none.
bool runCommand(int command, Window* owner, intptr_t param = 0, intptr_t* result = nullptr);

// Requests. A screen that takes one (what it edits, what it shows) names the request's type in
// its definition (`.request = &typeid(NotesRequest)`), is opened with a pointer to one, and
// reads it back with requestOf. Opened with a request of another type, it beeps and opens
// nothing; so does a screen registered with an opener, opened by number with a request (the
// opener takes a number). requestOf gives null for a number, for nothing and for another type.
bool takesRequest(const ScreenDef& screen, const std::type_info& type);
bool takesRequest(int dialog, const std::type_info& type);
template <typename T>
intptr_t openScreen(const ScreenDef& screen, Window* owner, T* request) {
  if (!takesRequest(screen, typeid(T))) {
    beep();
    return 0;
  }
  return openScreen(screen, owner, reinterpret_cast<intptr_t>(request));
}
template <typename T>
bool openScreen(int dialog, Window* owner, T* request, intptr_t* result = nullptr) {
  if (!takesRequest(dialog, typeid(T))) {
    beep();
    return false;
  }
  return openScreen(dialog, owner, reinterpret_cast<intptr_t>(request), result);
}
// A modal screen run over owner with a request (the screen's own part, which knows it).
template <typename T>
intptr_t runScreen(Window* owner, const ScreenDef& screen, T* request) {
  if (!takesRequest(screen, typeid(T))) {
    beep();
    return 0;
  }
  return runScreen(owner, screen, reinterpret_cast<intptr_t>(request));
}
// The request a screen was opened with (WM_INITDIALOG's parameter).
template <typename T>
T* requestOf(Window* w, intptr_t param) {
  const ScreenDef* screen = screenOf(w);
  if (param == 0 || !screen || !takesRequest(*screen, typeid(T))) return nullptr;
  return reinterpret_cast<T*>(param);
}
// The parameter a request travels as, for openers that pass it on (ScreenOpener).
template <typename T>
intptr_t requestParam(T* request) {
  return reinterpret_cast<intptr_t>(request);
}

// Forgets every registration (tests start from a known set).
void clearScreenRegistry();

// The bars and menus of every registered screen (each table once, however many screens name
// it) and the kit's shared bars, in the order of registration. The registry hands them to the
// window layer on every change; installBarTables does it once more (start-up, before any
// screen is registered).
std::span<const BarDef> registeredBars();
std::span<const MenuDef> registeredMenus();
void installBarTables();

}  // namespace cb
