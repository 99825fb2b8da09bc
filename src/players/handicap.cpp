/*
 * Turns a player's handicap and tee into a course handicap in whole strokes and keeps it in a slot
 * of a round. courseHandicapWith chooses the rule: it applies the WHS formula when the tee has the
 * figures for it and otherwise goes to courseHandicapOf. workOutCourseHandicap loads the player,
 * shows messages and asks the question; courseHandicapFor then applies the outcome, games first
 * and slot last.
 */
#include "players/handicap.h"

#include <algorithm>
#include <cstdint>

#include "platform/locale.h"
#include "players/handicap_index.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "store/settings.h"

namespace cb {

// Integer division drops the fraction toward zero, so the half must carry the sign of t: -27
// becomes -32 / 10 = -3, where adding 5 would give -2.
int roundTenths(int t) { return t >= 0 ? (t + 5) / 10 : (t - 5) / 10; }

int courseHandicapOf(const PlayerRecord& player, const CourseRecord& course, int tee,
                     bool* missingSlope) {
  if (missingSlope != nullptr) *missingSlope = false;
  const int value = player.handicapValue;
  // Leaves before the slope is looked up, so a handicap of 0 never sets missingSlope.
  if (value == 0) return 0;
  const int sex = player.sex;
  switch (player.handicapType) {
    case fixedHandicap:
      return value;
    case averageScore: {
      int par = totalPar(course, tee);
      return value - (par != 0 ? par : 72);
    }
    case usgaIndex:
    case egaIndex: {
      // A sex other than 0 or 1 finds no slope: treated like a tee without one.
      int slope = courseSlope(course, tee, sex);
      if (slope == 0) {
        if (missingSlope != nullptr) *missingSlope = true;
        return 0;
      }
      // Still in tenths: 155 on slope 130 gives 20150 / 113 = 178, which roundTenths makes 18.
      int t = value * slope / 113;
      if (player.handicapType == egaIndex) {
        int par = totalPar(course, tee);
        int rating = courseRating(course, tee, sex);
        // The rating is in tenths but par in whole strokes, hence the 10. A rating of 713 with par
        // 72 takes 178 to 171, so 17 strokes; if either is 0 the slope part stands alone.
        if (par != 0 && rating != 0) t += rating - 10 * par;
      }
      return roundTenths(t);
    }
    default:
      return 0;
  }
}

HandicapFormula storedHandicapFormula() {
  return dwordSetting(kHandicapFormulaValue) == static_cast<uint32_t>(HandicapFormula::whs)
             ? HandicapFormula::whs
             : HandicapFormula::classic;
}

WriteResult storeHandicapFormula(HandicapFormula formula) {
  return cbWrite(writeDwordSetting(kHandicapFormulaValue, static_cast<uint32_t>(formula)));
}

bool isHandicapIndex(int handicapType) {
  return handicapType == usgaIndex || handicapType == egaIndex;
}

int whsCourseHandicap(int indexTenths, int slope, int ratingTenths, int par) {
  // In 1130ths of a stroke: (index/10) x slope/113 + (rating/10 - par), so nothing is lost to an
  // intermediate rounding before the one the rule asks for.
  const int64_t n = int64_t{indexTenths} * slope + 113 * (int64_t{ratingTenths} - 10 * par);
  // Rounds n / 1130 by its magnitude. Index 155, slope 130, rating 713 and par 72 give n = 20150 -
  // 791 = 19359, then 39848 / 2260 = 17.
  const int64_t whole = (2 * (n < 0 ? -n : n) + 1130) / 2260;
  return static_cast<int>(n < 0 ? -whole : whole);
}

CourseHandicapResult courseHandicapWith(const PlayerRecord& player, const CourseRecord& course,
                                        int tee, HandicapFormula formula) {
  CourseHandicapResult r;
  if (player.handicapType == whsFromRounds) {
    // The index the rounds give (or the one typed in to start from), always by the WHS formula;
    // without either there is no handicap, as with any value of 0.
    const std::optional<int> index = indexInForce(player);
    if (!index) return r;
    PlayerRecord asIndex = player;
    // With the type swapped, the call below cannot come back to this branch.
    asIndex.handicapType = usgaIndex;
    asIndex.handicapValue = static_cast<int16_t>(*index);
    return courseHandicapWith(asIndex, course, tee, HandicapFormula::whs);
  }
  if (formula == HandicapFormula::whs && isHandicapIndex(player.handicapType)) {
    const int slope = courseSlope(course, tee, player.sex);
    const int rating = courseRating(course, tee, player.sex);
    const int par = totalPar(course, tee);
    // An index of 0.0 is a real index here: the rating less the par still counts.
    if (slope != 0 && rating != 0 && par != 0) {
      r.value = whsCourseHandicap(player.handicapValue, slope, rating, par);
      return r;
    }
    // Both flags can end up set, as the classic rule may find no slope either;
    // workOutCourseHandicap therefore tests missingSlope first.
    r.classicFallback = true;
  }
  r.value = courseHandicapOf(player, course, tee, &r.missingSlope);
  return r;
}

// The clamp must come before the cast: 140 is held at 127, while a bare cast would give -116.
int8_t courseHandicapByte(int value) {
  return static_cast<int8_t>(std::clamp(value, int{INT8_MIN}, int{INT8_MAX}));
}

CourseHandicapChange workOutCourseHandicap(const RoundRecord& round, const CourseRecord& course,
                                           const GameSet& games, int slot, const Ask& ask) {
  if (slot < 0 || slot >= kSlotCount) return {0, false};
  const PlayerSlot& s = round.slots[slot];
  // Stays 0 for an empty slot or a player that fails to load, and that 0 is still compared with
  // the slot's old value below.
  int result = 0;
  PlayerRecord player{};
  if (s.playerId != 0 && loadPlayer(s.playerId, player) == 1) {
    const CourseHandicapResult r =
        courseHandicapWith(player, course, slotTee(round, slot), storedHandicapFormula());
    result = r.value;
    const AskArgs args{AskArg{toWide(player.cardName, sizeof player.cardName)},
                       AskArg{StringId{player.sex == 1 ? kMsgWomens : kMsgMens}}};
    // A missing slope already says why there is no course handicap at all.
    if (r.missingSlope) {
      ask.message(kMsgNoSlopeRating, args);
    } else if (r.classicFallback) {
      ask.message(kMsgClassicFallback, args);
    }
  }
  const int8_t updated = courseHandicapByte(result);
  // Compares the cut byte, so a result of 140 over a stored 127 is no change. The order of the
  // tests keeps the question from appearing unless the value changed and the player is in a game.
  const bool adjust = updated != s.courseHandicap && isPlayerInAnyGame(round, games, slot) &&
                      ask.question(kMsgAdjustGameHandicaps);
  return {updated, adjust};
}

int courseHandicapFor(RoundRecord& round, const CourseRecord& course, GameSet& games, int slot,
                      const Ask& ask) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  const CourseHandicapChange change = workOutCourseHandicap(round, course, games, slot, ask);
  if (change.adjustGames) {
    // Needs the old course handicap, which the slot holds only until the assignment below.
    adjustGameHandicaps(round, games, slot, round.slots[slot].courseHandicap, change.value);
  }
  round.slots[slot].courseHandicap = change.value;
  return change.value;
}

std::u16string strokeMark(int strokes) {
  switch (strokes) {
    case -1:
      return u"+";
    case 0:
      return u"";
    case 1:
      return u".";
    case 2:
      return u":";
    case 3:
      return u":.";
    case 4:
      return u"::";
    default:
      // Below -1 there is no mark; only -1 shows as a plus.
      return strokes >= 5 ? u"!!" : u"";
  }
}

}  // namespace cb
