// The shot part's screens: shot entry and the distance calculator, their control ids (for
// whoever drives them, tests included) and their registration with the screen kit.
#pragma once

namespace cb {

namespace ids::shotEntry {
inline constexpr int title = 4006;
inline constexpr int player = 1331;
inline constexpr int kind = 1332;       // the seven kinds, in ShotKind order
inline constexpr int result = 1334;     // blank, then "Fairway", "Green" or "Hole"
inline constexpr int direction = 1335;  // blank, "Left", "Right"
inline constexpr int reach = 1336;      // blank, "Short", "Long"
inline constexpr int puttBreak = 1337;  // blank, "Left", "Right", "Straight"
inline constexpr int club = 1339;       // item data: the club code
inline constexpr int length = 1340;
inline constexpr int unit = 1341;
inline constexpr int bunker = 1348;
inline constexpr int save = 1349;
inline constexpr int penalties = 5294;
inline constexpr int playerLabel = 3301;
inline constexpr int kindLabel = 3302;
inline constexpr int clubLabel = 3303;
inline constexpr int lengthLabel = 3304;
inline constexpr int resultLabel = 3305;
inline constexpr int directionLabel = 3306;
inline constexpr int breakLabel = 3307;
inline constexpr int penaltiesLabel = 3308;
// Commands that type the digits 0 to 9 into the length.
inline constexpr int digit0 = 1356;
}  // namespace ids::shotEntry

namespace ids::distanceCalculator {
inline constexpr int title = 3320;
inline constexpr int stepsLabel = 3321;
inline constexpr int steps = 3322;
inline constexpr int paced = 3323;
inline constexpr int unit = 3324;
inline constexpr int measuredLabel = 3325;
inline constexpr int from = 3326;
inline constexpr int to = 3327;
inline constexpr int marker100 = 3328;  // to marker100 + 4: 100, 150, 200, 250, "X"
inline constexpr int custom = 3333;
inline constexpr int toGreenLabel = 3334;
inline constexpr int toGreen = 3335;
inline constexpr int fromTeeLabel = 3336;
inline constexpr int fromTee = 3337;
inline constexpr int totalLabel = 3338;
inline constexpr int total = 3339;
inline constexpr int stepsPerLabel = 3340;
inline constexpr int stepsPer = 3341;
inline constexpr int playerLabel = 3342;
inline constexpr int player = 3343;  // item data: the slot
inline constexpr int tap = 3344;
inline constexpr int drive = 3345;
inline constexpr int approach = 3346;
inline constexpr int clear = 3347;
inline constexpr int recall = 3348;
inline constexpr int ok = 1;  // "OK" closes as Done does
}  // namespace ids::distanceCalculator

// Shot entry (opened by number with a player slot, or kShotEntryFromGps), the distance calculator
// and its command (result: the slot a shot was booked for, -1 for none).
void registerShotScreens();

}  // namespace cb
