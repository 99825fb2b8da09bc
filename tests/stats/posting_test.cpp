// Score posting: the most a hole may count under the USGA and RCGA tables and net double bogey,
// the figures of a slot (rating and slope by sex, handicap text, gross and adjusted sums), which
// slot is shown first, and the two settings.
#include "stats/posting.h"

#include <gtest/gtest.h>

#include "platform/locale.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "support/temp_store.h"
#include "text/numbers.h"
#include "text/times.h"

namespace cb {
namespace {

constexpr EscMethod kUsga = EscMethod::usga, kRcga = EscMethod::rcga, kWhs = EscMethod::whs;

TEST(EscLimit, TablesAndNetDoubleBogey) {
  struct Case {
    EscMethod method;
    int handicap, par, strokes, limit;
  };
  const Case cases[] = {
      // USGA: double bogey up to 9, then 7, 8, 9 and 10 whatever the par.
      {kUsga, -3, 4, 0, 6},
      {kUsga, 0, 4, 0, 6},
      {kUsga, 9, 5, 0, 7},
      {kUsga, 9, 3, 0, 5},
      {kUsga, 10, 3, 0, 7},
      {kUsga, 12, 4, 0, 7},
      {kUsga, 19, 5, 0, 7},
      {kUsga, 20, 4, 0, 8},
      {kUsga, 29, 4, 0, 8},
      {kUsga, 30, 4, 0, 9},
      {kUsga, 39, 4, 0, 9},
      {kUsga, 40, 4, 0, 10},
      {kUsga, 54, 3, 0, 10},
      // RCGA: bogey for scratch and plus players, then par + 2, + 3, + 4.
      {kRcga, -3, 4, 0, 5},
      {kRcga, 0, 4, 0, 5},
      {kRcga, 1, 4, 0, 6},
      {kRcga, 12, 4, 0, 6},
      {kRcga, 18, 3, 0, 5},
      {kRcga, 19, 3, 0, 6},
      {kRcga, 32, 5, 0, 8},
      {kRcga, 33, 5, 0, 9},
      {kRcga, 54, 4, 0, 8},
      // WHS: par + 2 + the strokes received there (one given back by a plus player).
      {kWhs, -3, 4, -1, 5},
      {kWhs, 0, 4, 0, 6},
      {kWhs, 12, 4, 1, 7},
      {kWhs, 20, 5, 2, 9},
      {kWhs, 45, 3, 3, 8},
      // A par-relative limit needs the par; the USGA's fixed limits do not.
      {kUsga, 5, 0, 0, 0},
      {kRcga, 20, 0, 0, 0},
      {kWhs, 20, 0, 2, 0},
      {kUsga, 25, 0, 0, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(escLimit(c.method, c.handicap, c.par, c.strokes), c.limit)
        << "method " << int(c.method) << " handicap " << c.handicap << " par " << c.par;
}

TEST(EscMethodNames, NamesAndBack) {
  for (EscMethod m : {kUsga, kRcga, kWhs}) {
    EXPECT_EQ(escMethodNamed(wideToUtf8(escMethodName(m))), m);
  }
  EXPECT_EQ(escMethodNamed("whs"), kWhs);
  EXPECT_FALSE(escMethodNamed("ega"));
  EXPECT_FALSE(escMethodNamed(""));
}

class PostingTest : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    setDecimalSeparator(u'.');
    course = blankCourse();
    toNarrow(u"Heron Bay", course.name, sizeof course.name);
    for (int t = 0; t < 2; ++t) {
      for (int h = 0; h < 18; ++h) {
        course.par[t][h] = kPar[h];
        course.holeHandicap[t][h] = uint8_t(h + 1);
      }
    }
    course.rating[1][0] = 713;
    course.slope[1][0] = 128;  // tee 1 has no women's rating or slope
    course.rating[0][1] = 745;
    course.slope[0][1] = 131;
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    him = test::addPlayer({.card = u"Tom", .name = u"Tom"});
    her = test::addPlayer({.card = u"Joan", .name = u"Joan", .sex = 1});
  }
  // Slot 0 the owner, slot 1 `him`, slot 3 `her`, all on tee 1.
  RoundRecord round(uint32_t start) {
    RoundRecord r = newRoundRecord(course.id, 0, 1, 0);
    r.startTime = start;
    r.slots[1].playerId = him;
    r.slots[3].playerId = her;
    return r;
  }

  static constexpr uint8_t kPar[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};
  CourseRecord course{};
  uint32_t him = 0, her = 0;
};

TEST_F(PostingTest, FiguresOfASlotUnderEachMethod) {
  RoundRecord r = round(secondsFromSystemTime({2025, 5, 17, 9, 0, 0}));
  r.slots[1].courseHandicap = 12;
  // Nine holes played: a 9 on the par-4 first (stroke index 1), a 9 on the par-3 third (index 3),
  // par on the other seven.
  for (int h = 0; h < 9; ++h) r.slots[1].gross[h] = kPar[h];
  r.slots[1].gross[0] = 9;
  r.slots[1].gross[2] = 9;
  const int gross = 36 - 7 + 18;  // the nine pars, less the two holes' pars, plus the two nines

  struct Case {
    EscMethod method;
    int adjusted;
  };
  // USGA (12 -> 7 a hole): 7 + 7. RCGA (par + 2): 6 + 5. WHS (par + 2 + one stroke): 7 + 6.
  for (Case c :
       {Case{kUsga, gross - 18 + 14}, Case{kRcga, gross - 18 + 11}, Case{kWhs, gross - 18 + 13}}) {
    auto f = postingFigures(r, course, 1, c.method);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->gross, gross);
    EXPECT_EQ(f->adjusted, c.adjusted) << wideToUtf8(escMethodName(c.method));
    EXPECT_EQ(f->method, c.method);
  }
  auto f = postingFigures(r, course, 1, kUsga);
  EXPECT_EQ(f->dateText, formatShortDate(r.startTime));
  EXPECT_EQ(f->course, u"Heron Bay");
  EXPECT_EQ(f->ratingText, u"71.3");
  EXPECT_EQ(f->slopeText, u"128");
  EXPECT_EQ(f->handicapText, u"12");
}

TEST_F(PostingTest, PlusAndMissingFiguresAndSlotsThatCannotBeShown) {
  RoundRecord r = round(0);
  r.slots[3].courseHandicap = -2;
  r.slots[3].gross[0] = 7;  // par 4: the plus player gets bogey under RCGA, double under USGA
  auto f = postingFigures(r, course, 3, kRcga);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->handicapText, u"+2");
  EXPECT_EQ(f->adjusted, 5);
  EXPECT_EQ(postingFigures(r, course, 3, kUsga)->adjusted, 6);
  // The women's figures of tee 1 are not entered; the date is not set.
  EXPECT_EQ(f->rating, 0);
  EXPECT_EQ(f->ratingText, u"");
  EXPECT_EQ(f->slopeText, u"");
  EXPECT_EQ(f->dateText, u"");
  // An empty slot, a slot out of range and a player that is gone show nothing.
  EXPECT_FALSE(postingFigures(r, course, 2, kUsga));
  EXPECT_FALSE(postingFigures(r, course, 5, kUsga));
  ASSERT_EQ(CbDeleteRecord(kPlayerDb, him), 1);
  EXPECT_FALSE(postingFigures(r, course, 1, kUsga));
}

TEST_F(PostingTest, TheOwnersSlotComesFirstAndOwnsTheMemberNumber) {
  RoundRecord r = round(0);
  EXPECT_EQ(postingSlots(r), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(firstPostingSlot(r), 0);
  EXPECT_TRUE(memberNumberShown(r, 0));
  EXPECT_FALSE(memberNumberShown(r, 1));
  // The owner playing in another slot is shown first; slot 0 then holds someone else, whose
  // number it may be.
  std::swap(r.slots[0].playerId, r.slots[1].playerId);
  EXPECT_EQ(firstPostingSlot(r), 1);
  EXPECT_TRUE(memberNumberShown(r, 1));
  EXPECT_TRUE(memberNumberShown(r, 3));
  // Without the owner, slot 0.
  r.slots[1].playerId = her;
  EXPECT_EQ(firstPostingSlot(r), 0);
}

TEST_F(PostingTest, SettingsKeepTheMethodAndTheNumber) {
  EXPECT_EQ(storedEscMethod(), kUsga);  // the default
  for (uint32_t stored : {0u, 1u, 2u, 3u, 0xFFFFFFFFu}) {
    ASSERT_EQ(writeDwordSetting(kEscMethodValue, stored), 1);
    EXPECT_EQ(storedEscMethod(), stored <= 2 ? EscMethod(stored) : kUsga) << stored;
  }
  ASSERT_EQ(storeEscMethod(kWhs), WriteResult::saved);
  EXPECT_EQ(readDwordSetting(kEscMethodValue, 9), 2u);
  EXPECT_EQ(storedMemberNumber(), u"");
  ASSERT_EQ(storeMemberNumber(u"1234567890123"), WriteResult::saved);
  EXPECT_EQ(storedMemberNumber(), u"1234567890");
}

}  // namespace
}  // namespace cb
