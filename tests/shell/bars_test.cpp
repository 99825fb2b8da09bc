// The soft-key bars and menus the screens are built from.
#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"

namespace cb {
namespace {

// Casts each UTF-16 unit to one char, so only ASCII texts come through unchanged. A null pointer
// gives an empty string.
std::string narrow(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out += char(*s);
  return out;
}

// "id text" items joined by "|", submenus as "text[...]".
std::string flatten(int menu) {
  const MenuDef* def = findMenu(menu);
  // An unknown menu becomes part of the text, so a failed comparison names the missing number,
  // even for a submenu.
  if (!def) return "missing " + std::to_string(menu);
  std::string out;
  for (const MenuItem& item : def->items) {
    if (!out.empty()) out += "|";
    // A submenu item is expanded by recursion and its command is not shown; the definitions must
    // not contain a cycle, or this would never end.
    if (item.submenu)
      out += narrow(item.text) + "[" + flatten(item.submenu) + "]";
    else
      out += std::to_string(item.command) + " " + narrow(item.text);
  }
  return out;
}

std::string key(const SoftKey& k) {
  // A key without text counts as absent. A menu number takes precedence over the command, giving
  // "Menu:211" rather than "1005 New Round".
  if (!k.text) return "-";
  return k.menu ? narrow(k.text) + ":" + std::to_string(k.menu)
                : std::to_string(k.command) + " " + narrow(k.text);
}

TEST(Bars, MenusHoldTheirItemsInOrder) {
  EXPECT_EQ(flatten(211),
            "1004 Resume Round|1009 Post|1007 Scorecard|1006 Delete Round|More[5209 Round "
            "Notes|5206 Round Timer|5199 Courses|5207 Players|5217 Download Course|1008 "
            "Send|5219 Receive]|5200 About Caddiebrain|5208 Exit");
  // Menus 2059 and 212 both end with these two submenus. Command 5202 appears in both, but as
  // "GPS" near the top of one and "Tee Box Distance" after the standings in the other.
  const std::string hole = "Hole[5389 Tee details|5348 Hole History|1221 Honors|5209 Notes]";
  const std::string round =
      "Round[5269 Scorecard|5198 Players|5204 Games|5206 Round Timer|5203 Preferences|5197 "
      "Pause Round]";
  EXPECT_EQ(flatten(2059),
            "1293 Back|5202 GPS|5291 Shot Tracking|5290 Score Details|5292 Game Points|5293 Game "
            "Standings|" +
                hole + "|" + round);
  EXPECT_EQ(flatten(212),
            "1293 Back|5291 Shot Tracking|5290 Score Details|5292 Game Points|5293 Game "
            "Standings|5202 Tee Box Distance|" +
                hole + "|" + round);
  EXPECT_EQ(flatten(2000),
            "5194 Start Shot Tracking|4042 Drive|5350 Fairway 1|5351 Fairway 2|4043 Approach|4046 "
            "Chip|More[4022 Survey|4047 Device Setup]");
  EXPECT_EQ(flatten(2041), "5324 Hole xx|5305 Course|5303 Round|5304 Player");
  EXPECT_EQ(flatten(2055), "1127 Add|1128 Details|1129 Delete");
  // narrow turns null into an empty string too, so this accepts a title that is either null or
  // empty.
  EXPECT_EQ(narrow(findMenu(2025)->title), "");
  EXPECT_EQ(narrow(findMenu(2013)->title), "Score");
}

// The number after a colon is a menu number for findMenu: bar 2002 opens menu 211 and bar 2058
// opens menu 2059, both spelled out above.
TEST(Bars, KeysOfEachBar) {
  struct {
    int bar;
    const char* left;
    const char* right;
  } cases[] = {
      {2002, "1005 New Round", "Menu:211"},
      {2058, "1294 Next", "Menu:2059"},
      {2012, "1294 Next", "Menu:2013"},
      {2037, "1313 Done", "1293 Back"},
      {2004, "1 Done", "Menu:2001"},
      {2008, "1313 Done", "Menu:2045"},
      {2022, "1 Done", "Menu:2025"},
      {2054, "1 Done", "Menu:2055"},
      {2046, "1 Done", "Menu:2067"},
      {2019, "1 Done", "2 Cancel"},
      {2038, "1 Done", "2 Cancel"},
      {2026, "1 Done", "-"},
      {2003, "1 Done", "-"},
      {2063, "-", "2 Cancel"},
      {2064, "1 Search", "2 Cancel"},
      {2065, "1 Download", "2 Cancel"},
  };
  for (auto& c : cases) {
    const BarDef* bar = findBar(c.bar);
    // The keys are read through this pointer, so a missing bar has to end the test here.
    ASSERT_NE(bar, nullptr) << c.bar;
    EXPECT_EQ(key(bar->left), c.left) << c.bar;
    EXPECT_EQ(key(bar->right), c.right) << c.bar;
  }
  EXPECT_EQ(findBar(2057), nullptr);
}

}  // namespace
}  // namespace cb
