/*
 * Turns one slot of a stored round into the figures a golfer posts, and keeps the chosen method
 * and the member number in the settings. postingFigures loads the slot's player, whose sex picks
 * the tee's rating and slope, then sums gross and adjusted scores over the holes. Each adjusted
 * score comes from adjustedHoleScore, which asks escLimit for the ceiling. A limit of 0 means no
 * ceiling, so the gross score stands.
 */
#include "stats/posting.h"

#include <algorithm>

#include "platform/locale.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/numbers.h"
#include "text/times.h"

namespace cb {
namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// The USGA table holds a player with a course handicap of 10 or more to a fixed number whatever
// the par.
int usgaLimit(int courseHandicap, int par) {
  // Plus handicaps lie below 0 and land in this first band too, the only one that reads the par:
  // at most 6 on a par 4, 7 on a par 5.
  if (courseHandicap <= 9) return par > 0 ? par + 2 : 0;
  if (courseHandicap <= 19) return 7;
  if (courseHandicap <= 29) return 8;
  if (courseHandicap <= 39) return 9;
  return 10;
}

int rcgaOverPar(int courseHandicap) {
  if (courseHandicap <= 0) return 1;
  if (courseHandicap <= 18) return 2;
  if (courseHandicap <= 32) return 3;
  return 4;
}

}  // namespace

const char16_t* escMethodName(EscMethod method) {
  switch (method) {
    case EscMethod::rcga:
      return u"RCGA";
    case EscMethod::whs:
      return u"WHS";
    case EscMethod::usga:
      break;
  }
  return u"USGA";
}

std::optional<EscMethod> escMethodNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "usga") return EscMethod::usga;
  if (lower == "rcga") return EscMethod::rcga;
  if (lower == "whs") return EscMethod::whs;
  return std::nullopt;
}

EscMethod storedEscMethod() {
  const uint32_t value = dwordSetting(kEscMethodValue);
  // The range check comes before the cast, so a stored 3 or more never becomes an EscMethod that
  // the switches have no case for.
  return value < static_cast<uint32_t>(kEscMethodCount) ? static_cast<EscMethod>(value)
                                                        : EscMethod::usga;
}

WriteResult storeEscMethod(EscMethod method) {
  return cbWrite(writeDwordSetting(kEscMethodValue, static_cast<uint32_t>(method)));
}

std::u16string storedMemberNumber() { return textSetting(kMemberNumberValue); }

WriteResult storeMemberNumber(std::u16string_view number) {
  return cbWrite(
      writeTextSetting(kMemberNumberValue, std::u16string(number.substr(0, kMemberNumberLength))));
}

int escLimit(EscMethod method, int courseHandicap, int par, int strokesReceived) {
  switch (method) {
    case EscMethod::usga:
      return usgaLimit(courseHandicap, par);
    case EscMethod::rcga:
      return par > 0 ? par + rcgaOverPar(courseHandicap) : 0;
    case EscMethod::whs:
      return netDoubleBogey(par, strokesReceived);
  }
  // Reached only with a value outside the enum; adjustedHoleScore then leaves the gross score as
  // it is.
  return 0;
}

int adjustedHoleScore(const RoundRecord& round, const CourseRecord& course, int slot, int hole,
                      EscMethod method) {
  if (!validSlot(slot) || hole < 0 || hole >= kHoleCount) return 0;
  const PlayerSlot& s = round.slots[slot];
  const int gross = s.gross[hole];
  const int handicap = s.courseHandicap;
  const int strokes =
      method == EscMethod::whs ? handicapStrokes(round, course, slot, hole, handicap) : 0;
  const int limit = escLimit(method, handicap, slotPar(round, course, slot, hole), strokes);
  // With a course handicap of 14, a 9 on a par 4 becomes 7 under USGA and 4 + 2 = 6 under RCGA. An
  // unplayed hole has gross 0, which the minimum keeps at 0.
  return limit > 0 ? std::min(gross, limit) : gross;
}

std::optional<PostingFigures> postingFigures(const RoundRecord& round, const CourseRecord& course,
                                             int slot, EscMethod method) {
  // The range test must come first, because the slot indexes round.slots right after it.
  if (!validSlot(slot) || round.slots[slot].playerId == 0) return std::nullopt;
  PlayerRecord player{};
  if (loadPlayer(round.slots[slot].playerId, player) != 1) return std::nullopt;
  const int tee = slotTee(round, slot);
  const int sex = player.sex;  // the rating helpers read 0 for a sex they do not know
  PostingFigures f;
  f.slot = slot;
  f.date = round.startTime;
  if (f.date != 0) f.dateText = formatShortDate(f.date);
  f.course = toWide(course.name, sizeof course.name);
  f.rating = courseRating(course, tee, sex);
  if (f.rating != 0) f.ratingText = formatTenths(f.rating);
  f.slope = courseSlope(course, tee, sex);
  if (f.slope != 0) f.slopeText = utf8ToWide(std::to_string(f.slope));
  f.courseHandicap = round.slots[slot].courseHandicap;
  f.handicapText = formatHandicapWhole(f.courseHandicap);
  f.method = method;
  // The adjusted sum can equal the gross sum but not exceed it, as each hole adds its gross score
  // or something smaller.
  for (int h = 0; h < kHoleCount; ++h) {
    f.gross += round.slots[slot].gross[h];
    f.adjusted += adjustedHoleScore(round, course, slot, h, method);
  }
  return f;
}

std::vector<int> postingSlots(const RoundRecord& round) {
  std::vector<int> slots;
  for (int s = 0; s < kSlotCount; ++s)
    if (round.slots[s].playerId != 0) slots.push_back(s);
  return slots;
}

int firstPostingSlot(const RoundRecord& round) {
  for (int s = 0; s < kSlotCount; ++s)
    if (round.slots[s].playerId == kOwnerId) return s;
  // Slot 0 is returned even when it is empty; postingFigures then gives nothing for it.
  return 0;
}

bool memberNumberShown(const RoundRecord& round, int slot) {
  return slot == 0 || round.slots[0].playerId != kOwnerId;
}

}  // namespace cb
