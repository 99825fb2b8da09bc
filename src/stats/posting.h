// Score posting: what a golfer copies into a handicap service by hand for one player of a round
// (date, course, the tee's rating and slope, the course handicap, the gross score and the score
// adjusted under equitable stroke control), and the two settings the posting screen keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/write_result.h"

namespace cb {

struct CourseRecord;
struct RoundRecord;

// How a hole's score is held down for posting; the number is what "ESC Method" stores and the
// position in the screen's list. Stores written before WHS hold 0 or 1 and read as before.
enum class EscMethod : int {
  usga = 0,  // USGA table: double bogey up to a course handicap of 9, then 7 to 10
  rcga = 1,  // RCGA table: bogey for scratch and plus players, up to par + 4
  whs = 2,   // net double bogey: par + 2 + the strokes received on the hole
};
constexpr int kEscMethodCount = 3;

// "USGA", "RCGA" or "WHS".
const char16_t* escMethodName(EscMethod method);
// The method with this name (any letter case), nothing for another text.
std::optional<EscMethod> escMethodNamed(std::string_view name);
// The stored "ESC Method"; a value no method has reads as USGA, the default.
EscMethod storedEscMethod();
WriteResult storeEscMethod(EscMethod method);
// The stored "Member Number", and writing it (at most kMemberNumberLength characters are kept).
constexpr int kMemberNumberLength = 10;
std::u16string storedMemberNumber();
WriteResult storeMemberNumber(std::u16string_view number);

// The most a hole may count for a course handicap on a hole of this par, with the strokes the
// player receives there (-1 when one is given back; used by WHS only). A limit relative to par
// needs the par: on a hole without one (par 0) such a limit is not known and the result is 0,
// which means the score counts as it is.
int escLimit(EscMethod method, int courseHandicap, int par, int strokesReceived);
// The hole's score as posted: the gross score held to the method's limit; 0 for a hole not played.
int adjustedHoleScore(const RoundRecord& round, const CourseRecord& course, int slot, int hole,
                      EscMethod method);

// Everything the posting screen shows for one slot of a round.
struct PostingFigures {
  int slot = 0;
  uint32_t date = 0;          // the round's start time, 0 when it has none
  std::u16string dateText;    // in the user's short date format; empty without a date
  std::u16string course;      // the course's name
  int rating = 0;             // tenths, 0 when the tee has none for the player's sex
  std::u16string ratingText;  // "71.3" with the user's decimal separator; empty for none
  int slope = 0;              // 0 when the tee has none
  std::u16string slopeText;   // empty for none
  int courseHandicap = 0;
  std::u16string handicapText;  // a plus handicap with "+"
  EscMethod method = EscMethod::usga;
  int gross = 0;     // the sum of the 18 gross scores, an unplayed hole adding 0
  int adjusted = 0;  // the same with every hole held to the method's limit
};

// The figures of a slot holding a player, with that player's sex choosing the rating and slope
// of the slot's tee; nothing when the slot is out of range or empty or its player record cannot
// be read (the screen then leaves what it shows as it was).
std::optional<PostingFigures> postingFigures(const RoundRecord& round, const CourseRecord& course,
                                             int slot, EscMethod method);

// The slots that hold a player, in slot order.
std::vector<int> postingSlots(const RoundRecord& round);
// The slot shown first: the owner's when the owner plays, else slot 0.
int firstPostingSlot(const RoundRecord& round);
// The member number belongs to the owner: it is hidden while another player is shown and the
// owner plays in slot 0.
bool memberNumberShown(const RoundRecord& round, int slot);

}  // namespace cb
