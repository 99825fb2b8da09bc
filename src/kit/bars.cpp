// The soft-key bars and their menus: which keys each screen shows and what its menu holds.
#include "kit/bars.h"

#include "kit/commands.h"

namespace cb {
namespace {

constexpr MenuItem kRoundMore[] = {
    {cmd::roundNotes, u"Round Notes"},
    {cmd::roundTimer, u"Round Timer"},
    {cmd::courses, u"Courses"},
    {cmd::golfers, u"Players"},
    {cmd::downloadCourse, u"Download Course"},
    {cmd::sendRound, u"Send"},
    {cmd::receive, u"Receive"},
};
constexpr MenuItem kRound[] = {
    {cmd::resumeRound, u"Resume Round"},
    {cmd::postRound, u"Post"},
    {cmd::roundScorecard, u"Scorecard"},
    {cmd::deleteRound, u"Delete Round"},
    {0, u"More", menu::roundMore},
    {cmd::about, u"About Caddiebrain"},
    {cmd::exit, u"Exit"},
};
constexpr MenuItem kHoleHole[] = {{cmd::teeDetails, u"Tee details"},
                                  {cmd::holeHistory, u"Hole History"},
                                  {cmd::honors, u"Honors"},
                                  {cmd::roundNotes, u"Notes"}};
constexpr MenuItem kHoleRound[] = {{cmd::holeScorecard, u"Scorecard"},
                                   {cmd::players, u"Players"},
                                   {cmd::games, u"Games"},
                                   {cmd::roundTimer, u"Round Timer"},
                                   {cmd::preferences, u"Preferences"},
                                   {cmd::pauseRound, u"Pause Round"}};
constexpr MenuItem kHole[] = {
    {cmd::back, u"Back"},
    {cmd::gps, u"GPS"},
    {cmd::distanceCalculator, u"Distance Calculator"},
    {cmd::shotTracking, u"Shot Tracking"},
    {cmd::scoreDetails, u"Score Details"},
    {cmd::gamePoints, u"Game Points"},
    {cmd::gameStandings, u"Game Standings"},
    {0, u"Hole", menu::holeHole},
    {0, u"Round", menu::holeRound},
};
constexpr MenuItem kHoleTeeBox[] = {
    {cmd::back, u"Back"},
    {cmd::shotTracking, u"Shot Tracking"},
    {cmd::scoreDetails, u"Score Details"},
    {cmd::gamePoints, u"Game Points"},
    {cmd::gameStandings, u"Game Standings"},
    {cmd::gps, u"Tee Box Distance"},
    {cmd::distanceCalculator, u"Distance Calculator"},
    {0, u"Hole", menu::holeHole},
    {0, u"Round", menu::holeRound},
};
constexpr MenuItem kScore[] = {{cmd::holeScorecard, u"Scorecard"}, {cmd::back, u"Back"}};
constexpr MenuItem kGpsMore[] = {{cmd::survey, u"Survey"}, {cmd::deviceSetup, u"Device Setup"}};
constexpr MenuItem kGps[] = {
    {cmd::startShotTracking, u"Start Shot Tracking"},
    {cmd::drive, u"Drive"},
    {cmd::fairway1, u"Fairway 1"},
    {cmd::fairway2, u"Fairway 2"},
    {cmd::approach, u"Approach"},
    {cmd::chip, u"Chip"},
    {cmd::distanceCalculator, u"Distance Calculator"},
    {0, u"More", menu::gpsMore},
};
constexpr MenuItem kCourse[] = {{cmd::addCourse, u"Add"},
                                {cmd::courseDetails, u"Details"},
                                {cmd::deleteCourse, u"Delete"},
                                {cmd::cancel, u"Cancel"}};
constexpr MenuItem kEditCourse[] = {{cmd::tees1, u"Tees 1"},     {cmd::tees1 + 1, u"Tees 2"},
                                    {cmd::tees1 + 2, u"Tees 3"}, {cmd::tees1 + 3, u"Tees 4"},
                                    {cmd::tees1 + 4, u"Tees 5"}, {cmd::editCourseNotes, u"Notes"},
                                    {cmd::cancel, u"Cancel"}};
constexpr MenuItem kScorecard[] = {{cmd::scorecardPage, u"Scorecard"},
                                   {cmd::averages, u"Averages"},
                                   {cmd::totals, u"Totals"},
                                   {cmd::putts, u"Putts"}};
constexpr MenuItem kGolfCourses[] = {{cmd::courseDetails, u"Details"},
                                     {cmd::addCourse, u"Add"},
                                     {cmd::deleteCourse, u"Delete"},
                                     {cmd::downloadCourses, u"Download"},
                                     {cmd::sendCourse, u"Send"}};
constexpr MenuItem kGolfers[] = {{cmd::golferDetails, u"Details"},
                                 {cmd::addGolfer, u"Add"},
                                 {cmd::deleteGolfer, u"Delete"},
                                 {cmd::sendGolfer, u"Send"},
                                 {cmd::handicapRecord, u"Handicap Record"}};
constexpr MenuItem kRoundScorecard[] = {{cmd::frontNine, u"Front"},
                                        {cmd::backNine, u"Back"},
                                        {cmd::scorecardGames, u"Games"},
                                        {cmd::stableford, u"Stableford"}};
constexpr MenuItem kGames[] = {{cmd::addGame, u"Add"},
                               {cmd::gameDetails, u"Details"},
                               {cmd::deleteGame, u"Delete"},
                               {cmd::gamePlayers, u"Players"}};
constexpr MenuItem kGamesInPlay[] = {
    {cmd::addGame, u"Add"}, {cmd::gameDetails, u"Details"}, {cmd::deleteGame, u"Delete"}};
constexpr MenuItem kChoosePlayer[] = {
    {cmd::erasePlayer, u"Erase"}, {cmd::removePlayer, u"Delete"}, {cmd::cancel, u"Cancel"}};
constexpr MenuItem kGameSetup[] = {
    {cmd::currency, u"Currency"}, {cmd::moreGameOptions, u"More"}, {cmd::cancel, u"Cancel"}};
constexpr MenuItem kStandings[] = {{cmd::press, u"Press"},
                                   {cmd::standingsPlayer1, u"Player 1"},
                                   {cmd::standingsPlayer1 + 1, u"Player 2"},
                                   {cmd::standingsPlayer1 + 2, u"Player 3"},
                                   {cmd::standingsPlayer1 + 3, u"Player 4"},
                                   {cmd::standingsPlayer1 + 4, u"Player 5"}};
constexpr MenuItem kSurvey[] = {
    {cmd::survey, u"Record"}, {cmd::surveyErase, u"Erase"}, {cmd::cancel, u"Cancel"}};
constexpr MenuItem kRoundNotes[] = {{cmd::roundNote, u"Round"}, {cmd::playerNote, u"Player"}};
constexpr MenuItem kHoleNotes[] = {{cmd::thisHoleNote, u"Hole xx"},
                                   {cmd::courseNote, u"Course"},
                                   {cmd::roundNote, u"Round"},
                                   {cmd::playerNote, u"Player"}};
constexpr MenuItem kCourseNotes[] = {
    {cmd::courseNote, u"Course"},      {cmd::holeNote1, u"Hole 1"},
    {cmd::holeNote1 + 1, u"Hole 2"},   {cmd::holeNote1 + 2, u"Hole 3"},
    {cmd::holeNote1 + 3, u"Hole 4"},   {cmd::holeNote1 + 4, u"Hole 5"},
    {cmd::holeNote1 + 5, u"Hole 6"},   {cmd::holeNote1 + 6, u"Hole 7"},
    {cmd::holeNote1 + 7, u"Hole 8"},   {cmd::holeNote1 + 8, u"Hole 9"},
    {cmd::holeNote1 + 9, u"Hole 10"},  {cmd::holeNote1 + 10, u"Hole 11"},
    {cmd::holeNote1 + 11, u"Hole 12"}, {cmd::holeNote1 + 12, u"Hole 13"},
    {cmd::holeNote1 + 13, u"Hole 14"}, {cmd::holeNote1 + 14, u"Hole 15"},
    {cmd::holeNote1 + 15, u"Hole 16"}, {cmd::holeNote1 + 16, u"Hole 17"},
    {cmd::holeNote1 + 17, u"Hole 18"}};
constexpr MenuItem kPlayers[] = {{cmd::playerSlot1, u"Player 1"},
                                 {cmd::playerSlot1 + 1, u"Player 2"},
                                 {cmd::playerSlot1 + 2, u"Player 3"},
                                 {cmd::playerSlot1 + 3, u"Player 4"},
                                 {cmd::playerSlot1 + 4, u"Player 5"}};
constexpr MenuItem kClubs[] = {{cmd::clubs, u"Clubs"}, {cmd::cancel, u"Cancel"}};
constexpr MenuItem kPlayer[] = {{cmd::clubs, u"Clubs"},
                                {cmd::editPlayerNotes, u"Notes"},
                                {cmd::handicapRecord, u"Handicap Record"},
                                {cmd::cancel, u"Cancel"}};
constexpr MenuItem kPlayerNotes[] = {{cmd::playerNote, u"Player"}};

constexpr MenuDef kMenus[] = {
    {menu::round, u"Round", kRound},
    {menu::holeTeeBox, u"Hole", kHoleTeeBox},
    {menu::gps, u"GPS", kGps},
    {menu::course, u"Course", kCourse},
    {menu::editCourse, u"Edit Course", kEditCourse},
    {menu::scorecard, u"Scorecard", kScorecard},
    {menu::score, u"Score", kScore},
    {menu::golfCourses, u"Golf Courses", kGolfCourses},
    {menu::golfers, u"Golfers", kGolfers},
    {menu::roundScorecard, u"Scorecard", kRoundScorecard},
    {menu::games, u"Games", kGames},
    {menu::choosePlayer, u"", kChoosePlayer},
    {menu::gameSetup, u"", kGameSetup},
    {menu::standings, u"", kStandings},
    {menu::survey, u"GPS", kSurvey},
    {menu::roundNotes, u"Notes", kRoundNotes},
    {menu::holeNotes, u"Notes", kHoleNotes},
    {menu::courseNotes, u"Notes", kCourseNotes},
    {menu::players, u"Players", kPlayers},
    {menu::gamesInPlay, u"Games", kGamesInPlay},
    {menu::hole, u"Hole", kHole},
    {menu::shots, u"Shots", kClubs},
    {menu::player, u"Player", kPlayer},
    {menu::playerNotes, u"Notes", kPlayerNotes},
    {menu::roundMore, u"More", kRoundMore},
    {menu::gpsMore, u"More", kGpsMore},
    {menu::holeHole, u"Hole", kHoleHole},
    {menu::holeRound, u"Round", kHoleRound},
};

constexpr SoftKey kDone{cmd::ok, u"Done"};
constexpr SoftKey kCancel{cmd::cancel, u"Cancel"};
constexpr SoftKey kNone{0, nullptr};
constexpr SoftKey menuKey(int menu) { return {0, u"Menu", menu}; }

constexpr BarDef kBars[] = {
    {bar::roundList, {cmd::newRound, u"New Round"}, menuKey(menu::round)},
    {bar::about, kDone, kNone},
    {bar::newRound, kDone, menuKey(menu::course)},
    {bar::courseEditor, kDone, menuKey(menu::editCourse)},
    {bar::teeEditor, kDone, kCancel},
    {bar::roundPlayers, {cmd::done, u"Done"}, menuKey(menu::players)},
    {bar::playerScorecard, kDone, menuKey(menu::scorecard)},
    {bar::summary, {cmd::next, u"Next"}, menuKey(menu::score)},
    {bar::courseList, kDone, menuKey(menu::golfCourses)},
    {bar::golferList, kDone, menuKey(menu::golfers)},
    {bar::posting, kDone, kNone},
    {bar::roundTimer, kDone, kCancel},
    {bar::roundScorecard, kDone, menuKey(menu::roundScorecard)},
    {bar::choosePlayer, kDone, menuKey(menu::choosePlayer)},
    {bar::games, kDone, menuKey(menu::games)},
    {bar::unitQuestion, kDone, kNone},
    {bar::adjustHandicap, kDone, kCancel},
    {bar::shotEntry, kDone, menuKey(menu::shots)},
    {bar::gameSetup, kDone, menuKey(menu::gameSetup)},
    {bar::gameStandings, kDone, menuKey(menu::standings)},
    {bar::gpsView, kDone, menuKey(menu::gps)},
    {bar::gpsSurvey, kDone, menuKey(menu::survey)},
    {bar::gpsSetup, kDone, kCancel},
    {bar::gameResults, {cmd::done, u"Done"}, {cmd::back, u"Back"}},
    {bar::preferences, kDone, kCancel},
    {bar::roundNotes, kDone, menuKey(menu::roundNotes)},
    {bar::holeNotes, kDone, menuKey(menu::holeNotes)},
    {bar::courseNotes, kDone, menuKey(menu::courseNotes)},
    {bar::playerEditor, kDone, menuKey(menu::player)},
    {bar::wager, kDone, kCancel},
    {bar::honors, kDone, kNone},
    {bar::honorsOrder, kDone, kNone},
    {bar::firstWolf, kDone, kNone},
    {bar::currency, kDone, kCancel},
    {bar::nassauStakes, kDone, kCancel},
    {bar::gamePoints, kDone, kCancel},
    {bar::gamesInPlay, kDone, menuKey(menu::gamesInPlay)},
    {bar::ringedScore, kDone, kNone},
    {bar::holeView, {cmd::next, u"Next"}, menuKey(menu::hole)},
    {bar::clubs, kDone, kCancel},
    {bar::teeDetails, kDone, kCancel},
    {bar::beamWait, kNone, kCancel},
    {bar::courseSearch, {cmd::ok, u"Search"}, kCancel},
    {bar::courseDownload, {cmd::ok, u"Download"}, kCancel},
    {bar::holeHistory, kDone, kNone},
    {bar::handicapRecord, kDone, kNone},
    {bar::playerNotes, kDone, menuKey(menu::playerNotes)},
};

}  // namespace

std::span<const BarDef> barTable() { return kBars; }
std::span<const MenuDef> menuTable() { return kMenus; }
void installBarTables() { setBarTables(kBars, kMenus); }

}  // namespace cb
