// Every screen's dialog number, by name: the portrait template's number, which also keys the
// screen in the registry (landscapeOf gives the landscape one).
#pragma once

namespace cb::dlg {

inline constexpr int roundList = 200;
inline constexpr int newRound = 201;
inline constexpr int courseEditor = 202;
inline constexpr int roundPlayers = 203;
inline constexpr int choosePlayer = 204;
inline constexpr int teeEditor = 205;
inline constexpr int games = 206;
inline constexpr int gameSetup = 207;
inline constexpr int currency = 208;
inline constexpr int holeView = 209;
inline constexpr int holeView5 = 210;  // the hole view with five player rows
inline constexpr int about = 214;
inline constexpr int courseList = 215;
inline constexpr int golferList = 216;
inline constexpr int playerEditor = 217;
inline constexpr int distanceCalculator = 218;
inline constexpr int playerScorecard = 219;
inline constexpr int handicapRecord = 225;  // a golfer's index from rounds
inline constexpr int shotEntry = 220;
inline constexpr int gameStandings = 222;
inline constexpr int summary = 223;
inline constexpr int gameResults = 224;
inline constexpr int unitQuestion = 226;
inline constexpr int preferences = 227;
inline constexpr int roundTimer = 228;
inline constexpr int notes = 229;
inline constexpr int gamePoints = 230;
inline constexpr int roundScorecard = 231;
inline constexpr int courseMessage = 232;
inline constexpr int receiveBeam = 233;
inline constexpr int sendBeam = 234;
inline constexpr int firstWolf = 235;
inline constexpr int posting = 236;
inline constexpr int adjustHandicap = 237;
inline constexpr int honors = 238;
inline constexpr int honorsOrder = 239;
inline constexpr int wager = 240;
inline constexpr int nassauStakes = 241;
inline constexpr int ringedScore = 242;
inline constexpr int gpsView = 243;
inline constexpr int gpsSurvey = 244;
inline constexpr int gpsSetup = 245;
inline constexpr int holeHistory = 246;
inline constexpr int holeTees = 247;
inline constexpr int clubs = 248;
// Two screens number their templates their own way: portrait, square, landscape in a row.
inline constexpr int courseSearch = 449;
inline constexpr int courseSearchLandscape = 451;
inline constexpr int courseDownload = 452;
inline constexpr int courseDownloadLandscape = 454;

}  // namespace cb::dlg
