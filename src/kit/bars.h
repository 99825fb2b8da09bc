// The soft-key bars and menus of every screen, by name. The tables themselves are in bars.cpp;
// the shell hands them to the window layer at start-up (installBarTables).
#pragma once

#include <span>

#include "platform/window.h"

namespace cb {

namespace bar {
inline constexpr int roundList = 2002;        // "New Round" | Menu: menu::round
inline constexpr int about = 2003;            // "Done"
inline constexpr int newRound = 2004;         // "Done" | Menu: menu::course
inline constexpr int courseEditor = 2005;     // "Done" | Menu: menu::editCourse
inline constexpr int teeEditor = 2007;        // "Done" | "Cancel"
inline constexpr int roundPlayers = 2008;     // "Done" (cmd::done) | Menu: menu::players
inline constexpr int playerScorecard = 2010;  // "Done" | Menu: menu::scorecard
inline constexpr int summary = 2012;          // "Next" | Menu: menu::score
inline constexpr int courseList = 2014;       // "Done" | Menu: menu::golfCourses
inline constexpr int golferList = 2016;       // "Done" | Menu: menu::golfers
inline constexpr int posting = 2018;          // "Done"
inline constexpr int roundTimer = 2019;       // "Done" | "Cancel"
inline constexpr int roundScorecard = 2020;   // "Done" | Menu: menu::roundScorecard
inline constexpr int choosePlayer = 2022;     // "Done" | Menu: menu::choosePlayer
inline constexpr int games = 2024;            // "Done" | Menu: menu::games
inline constexpr int unitQuestion = 2026;     // "Done"
inline constexpr int adjustHandicap = 2027;   // "Done" | "Cancel"
inline constexpr int shotEntry = 2028;        // "Done" | Menu: menu::shots
inline constexpr int gameSetup = 2029;        // "Done" | Menu: menu::gameSetup
inline constexpr int gameStandings = 2031;    // "Done" | Menu: menu::standings
inline constexpr int gpsView = 2033;          // "Done" | Menu: menu::gps
inline constexpr int gpsSurvey = 2034;        // "Done" | Menu: menu::survey
inline constexpr int gpsSetup = 2036;         // "Done" | "Cancel"
inline constexpr int gameResults = 2037;      // "Done" (cmd::done) | "Back"
inline constexpr int preferences = 2038;      // "Done" | "Cancel"
inline constexpr int roundNotes = 2039;       // "Done" | Menu: menu::roundNotes
inline constexpr int holeNotes = 2043;        // "Done" | Menu: menu::holeNotes
inline constexpr int courseNotes = 2044;      // "Done" | Menu: menu::courseNotes
inline constexpr int playerEditor = 2046;     // "Done" | Menu: menu::player
inline constexpr int wager = 2047;            // "Done" | "Cancel"
inline constexpr int honors = 2048;           // "Done"
inline constexpr int honorsOrder = 2049;      // "Done"
inline constexpr int firstWolf = 2050;        // "Done"
inline constexpr int currency = 2051;         // "Done" | "Cancel"
inline constexpr int nassauStakes = 2052;     // "Done" | "Cancel"
inline constexpr int gamePoints = 2053;       // "Done" | "Cancel"
inline constexpr int gamesInPlay = 2054;      // "Done" | Menu: menu::gamesInPlay
inline constexpr int ringedScore = 2056;      // "Done"
inline constexpr int holeView = 2058;         // "Next" | Menu: menu::hole
inline constexpr int clubs = 2060;            // "Done" | "Cancel"
inline constexpr int teeDetails = 2062;       // "Done" | "Cancel"
inline constexpr int beamWait = 2063;         // "Cancel" on the right only
inline constexpr int courseSearch = 2064;     // "Search" | "Cancel"
inline constexpr int courseDownload = 2065;   // "Download" | "Cancel"
inline constexpr int holeHistory = 2066;      // "Done"
inline constexpr int playerNotes = 2068;      // "Done" | Menu: menu::playerNotes
inline constexpr int handicapRecord = 2070;   // "Done"
}  // namespace bar

namespace menu {
inline constexpr int round = 211;
inline constexpr int holeTeeBox = 212;  // belongs to no bar
inline constexpr int gps = 2000;
inline constexpr int course = 2001;
inline constexpr int editCourse = 2006;
inline constexpr int scorecard = 2011;
inline constexpr int score = 2013;
inline constexpr int golfCourses = 2015;
inline constexpr int golfers = 2017;
inline constexpr int roundScorecard = 2021;
inline constexpr int games = 2023;
inline constexpr int choosePlayer = 2025;
inline constexpr int gameSetup = 2030;
inline constexpr int standings = 2032;
inline constexpr int survey = 2035;
inline constexpr int roundNotes = 2040;
inline constexpr int holeNotes = 2041;
inline constexpr int courseNotes = 2042;
inline constexpr int players = 2045;
inline constexpr int gamesInPlay = 2055;
inline constexpr int hole = 2059;
inline constexpr int shots = 2061;
inline constexpr int player = 2067;
inline constexpr int playerNotes = 2069;  // the player editor's notes: "Player" only
// Submenus carry numbers of their own so that they are menus like the others.
inline constexpr int roundMore = 9211;
inline constexpr int gpsMore = 92000;
inline constexpr int holeHole = 92059;
inline constexpr int holeRound = 92060;
}  // namespace menu

std::span<const BarDef> barTable();
std::span<const MenuDef> menuTable();
// Hands both tables to the window layer.
void installBarTables();

}  // namespace cb
