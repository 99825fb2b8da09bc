// The soft-key bars and menus the screens are built from.
#include <gtest/gtest.h>

#include <string>

#include "kit/bars.h"

namespace cb {
namespace {

std::string narrow(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out += char(*s);
  return out;
}

// "id text" items joined by "|", submenus as "text[...]".
std::string flatten(int menu) {
  const MenuDef* def = findMenu(menu);
  if (!def) return "missing " + std::to_string(menu);
  std::string out;
  for (const MenuItem& item : def->items) {
    if (!out.empty()) out += "|";
    if (item.submenu)
      out += narrow(item.text) + "[" + flatten(item.submenu) + "]";
    else
      out += std::to_string(item.command) + " " + narrow(item.text);
  }
  return out;
}

std::string key(const SoftKey& k) {
  if (!k.text) return "-";
  return k.menu ? narrow(k.text) + ":" + std::to_string(k.menu)
                : std::to_string(k.command) + " " + narrow(k.text);
}

TEST(Bars, MenusHoldTheirItemsInOrder) {
  installBarTables();
  EXPECT_EQ(flatten(menu::round),
            "1004 Resume Round|1009 Post|1007 Scorecard|1006 Delete Round|More[5209 Round "
            "Notes|5206 Round Timer|5199 Courses|5207 Players|5217 Download Course|1008 "
            "Send|5219 Receive]|5200 About Caddiebrain|5208 Exit");
  const std::string hole = "Hole[5389 Tee details|5348 Hole History|1221 Honors|5209 Notes]";
  const std::string round =
      "Round[5269 Scorecard|5198 Players|5204 Games|5206 Round Timer|5203 Preferences|5197 "
      "Pause Round]";
  EXPECT_EQ(flatten(menu::hole),
            "1293 Back|5202 GPS|5201 Distance Calculator|5291 Shot Tracking|5290 Score "
            "Details|5292 Game Points|5293 Game Standings|" +
                hole + "|" + round);
  EXPECT_EQ(flatten(menu::holeTeeBox),
            "1293 Back|5291 Shot Tracking|5290 Score Details|5292 Game Points|5293 Game "
            "Standings|5202 Tee Box Distance|5201 Distance Calculator|" +
                hole + "|" + round);
  EXPECT_EQ(flatten(menu::gps),
            "5194 Start Shot Tracking|4042 Drive|5350 Fairway 1|5351 Fairway 2|4043 Approach|4046 "
            "Chip|5201 Distance Calculator|More[4022 Survey|4047 Device Setup]");
  EXPECT_EQ(flatten(menu::holeNotes), "5324 Hole xx|5305 Course|5303 Round|5304 Player");
  EXPECT_EQ(flatten(menu::gamesInPlay), "1127 Add|1128 Details|1129 Delete");
  EXPECT_EQ(narrow(findMenu(menu::choosePlayer)->title), "");
  EXPECT_EQ(narrow(findMenu(menu::score)->title), "Score");
}

TEST(Bars, KeysOfEachBar) {
  installBarTables();
  struct {
    int bar;
    const char* left;
    const char* right;
  } cases[] = {
      {bar::roundList, "1005 New Round", "Menu:211"},
      {bar::holeView, "1294 Next", "Menu:2059"},
      {bar::summary, "1294 Next", "Menu:2013"},
      {bar::gameResults, "1313 Done", "1293 Back"},
      {bar::newRound, "1 Done", "Menu:2001"},
      {bar::roundPlayers, "1313 Done", "Menu:2045"},
      {bar::choosePlayer, "1 Done", "Menu:2025"},
      {bar::gamesInPlay, "1 Done", "Menu:2055"},
      {bar::playerEditor, "1 Done", "Menu:2067"},
      {bar::roundTimer, "1 Done", "2 Cancel"},
      {bar::preferences, "1 Done", "2 Cancel"},
      {bar::unitQuestion, "1 Done", "-"},
      {bar::about, "1 Done", "-"},
      {bar::beamWait, "-", "2 Cancel"},
      {bar::courseSearch, "1 Search", "2 Cancel"},
      {bar::courseDownload, "1 Download", "2 Cancel"},
  };
  for (auto& c : cases) {
    const BarDef* bar = findBar(c.bar);
    ASSERT_NE(bar, nullptr) << c.bar;
    EXPECT_EQ(key(bar->left), c.left) << c.bar;
    EXPECT_EQ(key(bar->right), c.right) << c.bar;
  }
  EXPECT_EQ(findBar(bar::holeView - 1), nullptr);  // no screen has it
}

}  // namespace
}  // namespace cb
