// The screens of every part, by dialog number, and the commands that open them. Each part
// registers its own at start-up (registerRoundScreens, ...), so a screen opens another by its
// number without knowing it; a screen not registered yet answers with a beep. The gallery and
// the screen tests walk registeredScreens().
#pragma once

#include <cstdint>
#include <span>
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
