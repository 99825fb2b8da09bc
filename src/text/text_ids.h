// Names for the numbered texts of the string table that the screens and the logic ask for by
// number (each text itself is in strings.cpp, as the program shows it). A part's own messages
// may be named beside its logic; a text two parts use is named here, once.
#pragma once

namespace cb::txt {

// Units, choices and column titles.
inline constexpr int meters = 7111;         // "Meters"
inline constexpr int yards = 7190;          // "Yards"
inline constexpr int bogey = 7007;          // "Bogey"
inline constexpr int doubleBogey = 7039;    // "Double"
inline constexpr int frontNine = 7056;      // "Front 9"
inline constexpr int backNine = 7005;       // "Back 9"
inline constexpr int date = 7034;           // "Date"
inline constexpr int golfCourse = 7066;     // "Golf course"
inline constexpr int game = 7058;           // "Game"
inline constexpr int players = 7125;        // "Players   "
inline constexpr int points = 7018;         // "Points"
inline constexpr int partnersLabel = 7060;  // "Partners:"
inline constexpr int pointsLabel = 7061;    // "Points:"
inline constexpr int press = 7241;          // "Press"
inline constexpr int doneInNine = 7239;     // "Done in 9"
inline constexpr int startTimer = 7240;     // "Start Timer"

// Titles and names filled in with a number.
inline constexpr int hole = 7091;          // "Hole %d"
inline constexpr int holeGps = 7086;       // "Hole %d GPS"
inline constexpr int playerNumber = 7126;  // "Player %d"

// GPS points, as the survey lists them and as its button records them.
inline constexpr int marker100 = 7068;      // "100 marker"
inline constexpr int marker150 = 7069;      // "150 marker"
inline constexpr int marker200 = 7070;      // "200 marker"
inline constexpr int backOfGreen = 7071;    // "Back of Green"
inline constexpr int centerOfGreen = 7074;  // "Center of Green"
inline constexpr int frontOfGreen = 7076;   // "Front of Green"
inline constexpr int object1 = 7079;        // "Object 1"
inline constexpr int object2 = 7080;        // "Object 2"
inline constexpr int object3 = 7081;        // "Object 3"
inline constexpr int record100 = 7242;      // "Record 100 marker"
inline constexpr int record150 = 7243;      // "Record 150 marker"
inline constexpr int record200 = 7244;      // "Record 200 marker"
inline constexpr int recordFront = 7245;    // "Record Front of green"
inline constexpr int recordCenter = 7246;   // "Record Center of green"
inline constexpr int recordBack = 7247;     // "Record Back of green"
inline constexpr int noGpsData = 7083;      // "GPS data is not being received ..."
inline constexpr int noGpsDevice = 7084;    // "Please use the setup button to configure a device."
inline constexpr int noLocationService = 7277;  // "The location service is not available"
inline constexpr int cannotKeepAwake = 7275;  // "This desktop offers no way to keep the screen ..."

// Messages.
inline constexpr int chipTooLongFromGps = 7015;  // "Chip shots must be less than 51. ..." (asks)
inline constexpr int chipTooLong = 7014;         // "Chip shots must be less than 51. ..."
inline constexpr int reallyDeleteRound = 7025;   // "Really delete round?"
inline constexpr int cannotOpenStore = 7044;     // "Cannot open Caddiebrain database. ..."
inline constexpr int wrongHole = 7120;           // "You may be scoring the wrong hole. ..."
inline constexpr int outOfMemory = 7123;         // "Not enough memory to complete this action."
inline constexpr int pressOffer = 7132;          // "Press %s game starting on hole number %d?"
inline constexpr int tooManyPutts = 7174;        // "It appears there are too many putts ..."
inline constexpr int notSaved = 7803;            // "Could not save.\n\nThe store cannot be ..."

}  // namespace cb::txt
