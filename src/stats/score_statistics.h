// What one player did in a round, counted for the statistics views of the player score page:
// "Totals" (scores against par, greens and fairways), "Putts" (how many, from where, how they
// missed) and "Averages" (by par of the hole). Worked out afresh from the round, its course and
// the player's extra shot record on every call; the screens and the command line share it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/shot_record.h"

namespace cb {

struct CourseRecord;
struct RoundRecord;

// One row of "Totals" or "Putts": count of outOf; a count of -1 is "n/a".
struct StatRow {
  const char16_t* label;
  int count = 0;
  int outOf = 0;
  uint32_t colour = 0;       // of the bar on a colour display
  uint32_t monochrome = 0;   // without colour
  bool alwaysOutOf = false;  // shown as "v / t" even when t is every hole played
  bool ruleBelow = false;    // a grey rule separates it from the next row
};
inline constexpr int kNotApplicable = -1;

struct StatView {
  int played = 0;  // holes played
  std::vector<StatRow> rows;
};

// The slot's extra shot record as stored; all zeros when it names none or it cannot be read.
MoreShotsRecord storedMoreShots(const RoundRecord& round, int slot);

// The player's holes with their shot details. more may be null (no extra shot record).
StatView totalsView(const RoundRecord& round, const CourseRecord& course, int slot);
StatView puttsView(const RoundRecord& round, const CourseRecord& course, int slot,
                   const MoreShotsRecord* more);

// What a row shows besides its label: nothing at all, "n/a", or the figure, the percentage and a
// bar of barCount / barOutOf of its room.
struct StatRowText {
  std::u16string figure;   // "3", "3 / 10", "n/a" or empty
  std::u16string percent;  // "30%" or empty
  int barCount = 0;        // 0: no bar
  int barOutOf = 0;
};
StatRowText statRowText(const StatRow& row, int played);

// "Averages": four columns (par 3, 4, 5 and above, all) of ten rows.
inline constexpr int kAverageColumns = 4;
inline constexpr const char16_t* kAverageColumnNames[kAverageColumns] = {u"3", u"4", u"5", u"All"};
inline constexpr char16_t kAveragesParLabel[] = u"Par";
struct AverageRow {
  const char16_t* label;
  std::array<std::u16string, kAverageColumns> values;  // empty when the divisor is 0
  bool ruleBelow = false;
};
struct AveragesView {
  std::vector<AverageRow> rows;
};
AveragesView averagesView(const RoundRecord& round, const CourseRecord& course, int slot);

}  // namespace cb
