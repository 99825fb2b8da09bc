// The soft-key bars and their menus: which keys each screen shows and what its menu holds.
#include <algorithm>
#include <iterator>

#include "platform/window.h"

namespace cb {
namespace {

// Reached from the More item of kRound, which carries this menu's number in kMenus, 9211.
constexpr MenuItem kRoundMore[] = {
    {5209, u"Round Notes"},     {5206, u"Round Timer"}, {5199, u"Courses"}, {5207, u"Players"},
    {5217, u"Download Course"}, {1008, u"Send"},        {5219, u"Receive"},
};
// An item that opens a submenu has command 0 and the submenu's number as its third value. That
// number must be in kMenus, or findMenu returns null for it.
constexpr MenuItem kRound[] = {
    {1004, u"Resume Round"}, {1009, u"Post"},    {1007, u"Scorecard"},
    {1006, u"Delete Round"}, {0, u"More", 9211}, {5200, u"About Caddiebrain"},
    {5208, u"Exit"},
};
// Both kHole and kHoleTeeBox point here through 92059, so a change shows in both; kHoleRound is
// shared the same way through 92060.
constexpr MenuItem kHoleHole[] = {
    {5389, u"Tee details"}, {5348, u"Hole History"}, {1221, u"Honors"}, {5209, u"Notes"}};
constexpr MenuItem kHoleRound[] = {{5269, u"Scorecard"},   {5198, u"Players"},
                                   {5204, u"Games"},       {5206, u"Round Timer"},
                                   {5203, u"Preferences"}, {5197, u"Pause Round"}};
constexpr MenuItem kHole[] = {
    {1293, u"Back"},          {5202, u"GPS"},         {5291, u"Shot Tracking"},
    {5290, u"Score Details"}, {5292, u"Game Points"}, {5293, u"Game Standings"},
    {0, u"Hole", 92059},      {0, u"Round", 92060},
};
// Holds the same commands as kHole, but 5202 stands lower and reads Tee Box Distance instead of
// GPS. The two lists are separate, so an item added to one does not appear in the other.
constexpr MenuItem kHoleTeeBox[] = {
    {1293, u"Back"},        {5291, u"Shot Tracking"},  {5290, u"Score Details"},
    {5292, u"Game Points"}, {5293, u"Game Standings"}, {5202, u"Tee Box Distance"},
    {0, u"Hole", 92059},    {0, u"Round", 92060},
};
constexpr MenuItem kScore[] = {{5269, u"Scorecard"}, {1293, u"Back"}};
// Command 4022 reads Survey here and Record in kSurvey, so a command number does not settle its
// label.
constexpr MenuItem kGpsMore[] = {{4022, u"Survey"}, {4047, u"Device Setup"}};
constexpr MenuItem kGps[] = {
    {5194, u"Start Shot Tracking"},
    {4042, u"Drive"},
    {5350, u"Fairway 1"},
    {5351, u"Fairway 2"},
    {4043, u"Approach"},
    {4046, u"Chip"},
    {0, u"More", 92000},
};
// Bar 2004 has Done and Menu on its two keys, which leaves this menu to offer Cancel. It sends 2,
// the same command as the kCancel key.
constexpr MenuItem kCourse[] = {
    {1011, u"Add"}, {1012, u"Details"}, {1013, u"Delete"}, {2, u"Cancel"}};
// Tees n has command 5332 + n, so Tees 5 is 5337.
constexpr MenuItem kEditCourse[] = {{5333, u"Tees 1"}, {5334, u"Tees 2"}, {5335, u"Tees 3"},
                                    {5336, u"Tees 4"}, {5337, u"Tees 5"}, {1029, u"Notes"},
                                    {2, u"Cancel"}};
constexpr MenuItem kScorecard[] = {
    {5271, u"Scorecard"}, {5272, u"Averages"}, {5273, u"Totals"}, {5274, u"Putts"}};
constexpr MenuItem kGolfCourses[] = {
    {1012, u"Details"}, {1011, u"Add"}, {1013, u"Delete"}, {1404, u"Download"}, {1401, u"Send"}};
constexpr MenuItem kGolfers[] = {
    {1236, u"Details"}, {1235, u"Add"}, {1237, u"Delete"}, {1402, u"Send"}};
// Back is 1398 here, the partner of Front, and not the 1293 that Back sends in the hole menus and
// on bar 2037.
constexpr MenuItem kRoundScorecard[] = {
    {1397, u"Front"}, {1398, u"Back"}, {1405, u"Games"}, {1399, u"Stableford"}};
constexpr MenuItem kGames[] = {
    {1127, u"Add"}, {1128, u"Details"}, {1129, u"Delete"}, {1224, u"Players"}};
constexpr MenuItem kGamesInPlay[] = {{1127, u"Add"}, {1128, u"Details"}, {1129, u"Delete"}};
constexpr MenuItem kChoosePlayer[] = {{1000, u"Erase"}, {1001, u"Delete"}, {2, u"Cancel"}};
constexpr MenuItem kGameSetup[] = {{1131, u"Currency"}, {4015, u"More"}, {2, u"Cancel"}};
constexpr MenuItem kStandings[] = {{1276, u"Press"},    {5295, u"Player 1"}, {5296, u"Player 2"},
                                   {5297, u"Player 3"}, {5298, u"Player 4"}, {5299, u"Player 5"}};
constexpr MenuItem kSurvey[] = {{4022, u"Record"}, {4051, u"Erase"}, {2, u"Cancel"}};
constexpr MenuItem kRoundNotes[] = {{5303, u"Round"}, {5304, u"Player"}};
// Course, Round and Player use the same commands as in the other notes menus; 5324 is the number
// right after Hole 18 in kCourseNotes.
constexpr MenuItem kHoleNotes[] = {
    {5324, u"Hole xx"}, {5305, u"Course"}, {5303, u"Round"}, {5304, u"Player"}};
// Hole h has command 5305 + h: Hole 1 is 5306 and Hole 18 is 5323. Keep the run unbroken when
// editing, as 5305 below it and 5324 above it are taken.
constexpr MenuItem kCourseNotes[] = {
    {5305, u"Course"},  {5306, u"Hole 1"},  {5307, u"Hole 2"},  {5308, u"Hole 3"},
    {5309, u"Hole 4"},  {5310, u"Hole 5"},  {5311, u"Hole 6"},  {5312, u"Hole 7"},
    {5313, u"Hole 8"},  {5314, u"Hole 9"},  {5315, u"Hole 10"}, {5316, u"Hole 11"},
    {5317, u"Hole 12"}, {5318, u"Hole 13"}, {5319, u"Hole 14"}, {5320, u"Hole 15"},
    {5321, u"Hole 16"}, {5322, u"Hole 17"}, {5323, u"Hole 18"}};
// Player p has command 1029 + p here but 5294 + p in kStandings, so Player 3 is 1032 in one and
// 5297 in the other.
constexpr MenuItem kPlayers[] = {{1030, u"Player 1"},
                                 {1031, u"Player 2"},
                                 {1032, u"Player 3"},
                                 {1033, u"Player 4"},
                                 {1034, u"Player 5"}};
// Serves two menus, 2061 (Shots) and 2067 (Player); an edit changes both.
constexpr MenuItem kClubs[] = {{1433, u"Clubs"}, {2, u"Cancel"}};

// Submenus carry numbers of their own (9xxxx) so that they are menus like the others.
constexpr MenuDef kMenus[] = {
    {211, u"Round", kRound},
    {212, u"Hole", kHoleTeeBox},
    {2000, u"GPS", kGps},
    {2001, u"Course", kCourse},
    {2006, u"Edit Course", kEditCourse},
    {2011, u"Scorecard", kScorecard},
    {2013, u"Score", kScore},
    {2015, u"Golf Courses", kGolfCourses},
    {2017, u"Golfers", kGolfers},
    {2021, u"Scorecard", kRoundScorecard},
    {2023, u"Games", kGames},
    {2025, u"", kChoosePlayer},
    {2030, u"", kGameSetup},
    {2032, u"", kStandings},
    {2035, u"GPS", kSurvey},
    {2040, u"Notes", kRoundNotes},
    {2041, u"Notes", kHoleNotes},
    {2042, u"Notes", kCourseNotes},
    {2045, u"Players", kPlayers},
    {2055, u"Games", kGamesInPlay},
    {2059, u"Hole", kHole},
    {2061, u"Shots", kClubs},
    {2067, u"Player", kClubs},
    {9211, u"More", kRoundMore},
    {92000, u"More", kGpsMore},
    {92059, u"Hole", kHoleHole},
    {92060, u"Round", kHoleRound},
};

// The label and the command are independent: bars 2064 and 2065 send the same 1 as Search and
// Download, while 2008 and 2037 show Done but send 1313.
constexpr SoftKey kDone{1, u"Done"};
constexpr SoftKey kCancel{2, u"Cancel"};
// Fills the place of a key that a bar does not have; the null label tells it from a menu key,
// whose command is 0 too.
constexpr SoftKey kNone{0, nullptr};
// Takes a number from kMenus, not an index or a bar number. The key has no command of its own,
// only the menu it names.
constexpr SoftKey menuKey(int menu) { return {0, u"Menu", menu}; }

// Each row is the bar's number and its two keys. Bar and menu numbers come from one range but do
// not overlap: bar 2058 opens menu 2059, for example. Keep a new number unique within its table,
// because the lookup stops at the first match.
constexpr BarDef kBars[] = {
    {2002, {1005, u"New Round"}, menuKey(211)},
    {2003, kDone, kNone},
    {2004, kDone, menuKey(2001)},
    {2005, kDone, menuKey(2006)},
    {2007, kDone, kCancel},
    {2008, {1313, u"Done"}, menuKey(2045)},
    {2010, kDone, menuKey(2011)},
    {2012, {1294, u"Next"}, menuKey(2013)},
    {2014, kDone, menuKey(2015)},
    {2016, kDone, menuKey(2017)},
    {2018, kDone, kNone},
    {2019, kDone, kCancel},
    {2020, kDone, menuKey(2021)},
    {2022, kDone, menuKey(2025)},
    {2024, kDone, menuKey(2023)},
    {2026, kDone, kNone},
    {2027, kDone, kCancel},
    {2028, kDone, menuKey(2061)},
    {2029, kDone, menuKey(2030)},
    {2031, kDone, menuKey(2032)},
    {2033, kDone, menuKey(2000)},
    {2034, kDone, menuKey(2035)},
    {2036, kDone, kCancel},
    {2037, {1313, u"Done"}, {1293, u"Back"}},
    {2038, kDone, kCancel},
    {2039, kDone, menuKey(2040)},
    {2043, kDone, menuKey(2041)},
    {2044, kDone, menuKey(2042)},
    {2046, kDone, menuKey(2067)},
    {2047, kDone, kCancel},
    {2048, kDone, kNone},
    {2049, kDone, kNone},
    {2050, kDone, kNone},
    {2051, kDone, kCancel},
    {2052, kDone, kCancel},
    {2053, kDone, kCancel},
    {2054, kDone, menuKey(2055)},
    {2056, kDone, kNone},
    {2058, {1294, u"Next"}, menuKey(2059)},
    {2060, kDone, kCancel},
    {2062, kDone, kCancel},
    {2063, kNone, kCancel},
    {2064, {1, u"Search"}, kCancel},
    {2065, {1, u"Download"}, kCancel},
    {2066, kDone, kNone},
};

// Works for both tables, as it needs only a number member; the array reference lets the compiler
// supply N.
template <typename T, size_t N>
const T* byNumber(const T (&table)[N], int number) {
  // A linear search, so rows may stand in any order.
  auto it = std::find_if(std::begin(table), std::end(table),
                         [number](const T& t) { return t.number == number; });
  // An unknown number gives null, which callers have to check. Otherwise the pointer leads into a
  // static table: it stays valid for the whole run and is not to be freed.
  return it == std::end(table) ? nullptr : it;
}

}  // namespace

// From bar 2058 the path runs through its second key to findMenu(2059), which gives kHole, and
// from its Round item to findMenu(92060), which gives kHoleRound.
const BarDef* findBar(int number) { return byNumber(kBars, number); }
const MenuDef* findMenu(int number) { return byNumber(kMenus, number); }

}  // namespace cb
