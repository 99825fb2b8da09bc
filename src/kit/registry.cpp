/*
 * Keeps screens in registration order and commands by number, and opens what they name. Each
 * change to the screens rebuilds the combined bar and menu lists and hands them to setBarTables;
 * commands touch neither list. Opening by number uses the entry's own opener if it has one,
 * otherwise the definition's kind decides between switchToView and runScreen.
 */
#include "kit/registry.h"

#include <algorithm>
#include <map>
#include <set>

#include "kit/bars.h"
#include "kit/views.h"

namespace cb {
namespace {

// Holds the address given to registerScreen, so the definition must outlive its registration.
struct Entry {
  const ScreenDef* screen;
  ScreenOpener open;
};

// Built on the first call, so registering works even during another file's static initialization.
std::vector<Entry>& screens() {
  static std::vector<Entry> v;
  return v;
}
std::map<int, ScreenOpener>& commands() {
  static std::map<int, ScreenOpener> m;
  return m;
}

std::vector<BarDef>& bars() {
  static std::vector<BarDef> v;
  return v;
}
std::vector<MenuDef>& menus() {
  static std::vector<MenuDef> v;
  return v;
}

// Two screens may name one table (the hole view's two row counts, the two beam screens): an
// entry is taken once, by its address.
void gatherBarTables() {
  std::set<const void*> seen;
  bars().clear();
  menus().clear();
  for (const BarDef& b : sharedBars())
    if (seen.insert(&b).second) bars().push_back(b);
  for (const Entry& e : screens()) {
    for (const BarDef& b : e.screen->bars)
      if (seen.insert(&b).second) bars().push_back(b);
    for (const MenuDef& m : e.screen->menus)
      if (seen.insert(&m).second) menus().push_back(m);
  }
  setBarTables(bars(), menus());
}

const Entry* entryFor(int dialog) {
  for (const Entry& e : screens())
    if (e.screen->dialog() == dialog) return &e;
  return nullptr;
}

}  // namespace

void registerScreen(const ScreenDef& screen, ScreenOpener open) {
  auto& v = screens();
  auto it = std::find_if(v.begin(), v.end(),
                         [&](const Entry& e) { return e.screen->dialog() == screen.dialog(); });
  // A dialog number registered again replaces its entry in place and keeps its position in the
  // order.
  if (it != v.end())
    *it = {&screen, open};
  else
    v.push_back({&screen, open});
  gatherBarTables();
}

void unregisterScreen(int dialog) {
  auto& v = screens();
  v.erase(std::remove_if(v.begin(), v.end(),
                         [dialog](const Entry& e) { return e.screen->dialog() == dialog; }),
          v.end());
  gatherBarTables();
}

void registerCommand(int command, ScreenOpener open) {
  // A null opener removes the command, which is why runCommand can call what it finds without a
  // check.
  if (open)
    commands()[command] = open;
  else
    commands().erase(command);
}

const ScreenDef* findScreen(int dialog) {
  const Entry* e = entryFor(dialog);
  return e ? e->screen : nullptr;
}

bool commandRegistered(int command) { return commands().count(command) != 0; }

std::vector<const ScreenDef*> registeredScreens() {
  std::vector<const ScreenDef*> out;
  for (const Entry& e : screens()) out.push_back(e.screen);
  return out;
}

intptr_t openScreen(const ScreenDef& screen, Window* owner, intptr_t param) {
  if (screen.kind == ScreenKind::view) return switchToView(screen, param) ? 1 : 0;
  return runScreen(owner, screen, param);
}

bool openScreen(int dialog, Window* owner, intptr_t param, intptr_t* result) {
  const Entry* e = entryFor(dialog);
  if (!e) {
    beep();
    return false;
  }
  // From here on true means only that the screen was found: a view that could not be made gives
  // true with a result of 0.
  intptr_t r = e->open ? e->open(owner, param) : openScreen(*e->screen, owner, param);
  if (result) *result = r;
  return true;
}

bool runCommand(int command, Window* owner, intptr_t param, intptr_t* result) {
  auto it = commands().find(command);
  if (it == commands().end()) {
    beep();
    return false;
  }
  intptr_t r = it->second(owner, param);
  if (result) *result = r;
  return true;
}

bool takesRequest(const ScreenDef& screen, const std::type_info& type) {
  // typeid ignores a top-level const, so a request asked for as const NotesRequest matches a
  // definition naming NotesRequest.
  return screen.request != nullptr && *screen.request == type;
}

bool takesRequest(int dialog, const std::type_info& type) {
  const Entry* e = entryFor(dialog);
  return e && !e->open && takesRequest(*e->screen, type);
}

void clearScreenRegistry() {
  screens().clear();
  commands().clear();
  gatherBarTables();
}

// The span looks into the live vector, which the next registration clears and refills, so fetch it
// anew after one.
std::span<const BarDef> registeredBars() { return bars(); }
std::span<const MenuDef> registeredMenus() { return menus(); }
void installBarTables() { gatherBarTables(); }

}  // namespace cb
