// Every command a soft key or a menu sends, by name (WM_COMMAND's id). Control ids are each
// screen's own and named in its file.
#pragma once

namespace cb::cmd {

inline constexpr int ok = 1;  // "Done" on most bars, the Action key
inline constexpr int cancel = 2;

// Round list (menu::round and its "More").
inline constexpr int resumeRound = 1004;
inline constexpr int newRound = 1005;
inline constexpr int deleteRound = 1006;
inline constexpr int roundScorecard = 1007;
inline constexpr int sendRound = 1008;
inline constexpr int postRound = 1009;
inline constexpr int roundNotes = 5209;  // "Round Notes", and "Notes" of the hole menu
inline constexpr int roundTimer = 5206;
inline constexpr int courses = 5199;
inline constexpr int golfers = 5207;
inline constexpr int downloadCourse = 5217;
inline constexpr int receive = 5219;
inline constexpr int about = 5200;
inline constexpr int exit = 5208;

// Courses (menu::course, menu::golfCourses, menu::editCourse).
inline constexpr int addCourse = 1011;
inline constexpr int courseDetails = 1012;
inline constexpr int deleteCourse = 1013;
inline constexpr int downloadCourses = 1404;
inline constexpr int sendCourse = 1401;
inline constexpr int editCourseNotes = 1029;
inline constexpr int tees1 = 5333;  // to tees1 + 4

// Players (menu::golfers, menu::players, menu::choosePlayer, menu::player).
inline constexpr int golferDetails = 1236;
inline constexpr int addGolfer = 1235;
inline constexpr int deleteGolfer = 1237;
inline constexpr int sendGolfer = 1402;
inline constexpr int playerSlot1 = 1030;  // to playerSlot1 + 4
inline constexpr int erasePlayer = 1000;
inline constexpr int removePlayer = 1001;
inline constexpr int clubs = 1433;
inline constexpr int editPlayerNotes = 1434;  // "Notes" of the player editor
inline constexpr int handicapRecord = 1435;   // "Handicap Record" of a golfer

// Games (menu::games, menu::gameSetup, menu::standings).
inline constexpr int addGame = 1127;
inline constexpr int gameDetails = 1128;
inline constexpr int deleteGame = 1129;
inline constexpr int gamePlayers = 1224;
inline constexpr int currency = 1131;
inline constexpr int moreGameOptions = 4015;
inline constexpr int press = 1276;
inline constexpr int standingsPlayer1 = 5295;  // to standingsPlayer1 + 4

// Hole view (menu::hole and its submenus), round summary, results.
inline constexpr int back = 1293;
inline constexpr int next = 1294;
inline constexpr int done = 1313;
inline constexpr int gps = 5202;  // "GPS", or "Tee Box Distance"
inline constexpr int shotTracking = 5291;
inline constexpr int scoreDetails = 5290;
inline constexpr int gamePoints = 5292;
inline constexpr int gameStandings = 5293;
inline constexpr int teeDetails = 5389;
inline constexpr int holeHistory = 5348;
inline constexpr int honors = 1221;
inline constexpr int holeScorecard = 5269;
inline constexpr int players = 5198;
inline constexpr int games = 5204;
inline constexpr int preferences = 5203;
inline constexpr int pauseRound = 5197;
inline constexpr int startTimer = 1173;  // offered on the round's first hole
inline constexpr int doneInNine = 1174;  // offered on the last hole of a nine-hole round
inline constexpr int holePress = 1220;   // offered when a press applies to the hole
// Commands of the main window that open round screens.
inline constexpr int distanceCalculator = 5201;
inline constexpr int teeEditor = 5205;
inline constexpr int scorecard = 5212;

// Scorecards (menu::scorecard, menu::roundScorecard).
inline constexpr int scorecardPage = 5271;
inline constexpr int averages = 5272;
inline constexpr int totals = 5273;
inline constexpr int putts = 5274;
inline constexpr int frontNine = 1397;
inline constexpr int backNine = 1398;
inline constexpr int scorecardGames = 1405;
inline constexpr int stableford = 1399;

// GPS (menu::gps, menu::survey).
inline constexpr int startShotTracking = 5194;
inline constexpr int drive = 4042;
inline constexpr int fairway1 = 5350;
inline constexpr int fairway2 = 5351;
inline constexpr int approach = 4043;
inline constexpr int chip = 4046;
inline constexpr int survey = 4022;  // "Survey", and "Record" on the survey screen
inline constexpr int deviceSetup = 4047;
inline constexpr int surveyErase = 4051;

// Notes (menu::roundNotes, menu::holeNotes, menu::courseNotes).
inline constexpr int roundNote = 5303;
inline constexpr int playerNote = 5304;
inline constexpr int courseNote = 5305;
inline constexpr int holeNote1 = 5306;  // to holeNote1 + 17
inline constexpr int thisHoleNote = 5324;

}  // namespace cb::cmd
