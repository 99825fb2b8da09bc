/*
 * Answers the scorecard and stats commands by loading a stored round, working out its figures
 * through the program's own card and statistics functions, and printing them as JSON or as aligned
 * text. Both commands fill a Loaded through loadStoredRound before anything is printed, so a
 * refused round leaves standard output empty, and the printers that follow have no failure path of
 * their own. JSON is built as one string and written in a single call, while the text goes out
 * line by line. Slots, tees and holes count from 0 in the code; hole numbers are shifted to start
 * at 1 in the output.
 */
#include "scorecard_commands.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "cli_text.h"
#include "games/game_money.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "stats/score_statistics.h"
#include "stats/scorecard.h"
#include "store/store.h"
#include "stored_records.h"
#include "text/numbers.h"

namespace cb::cli {
namespace {

// Text for the text output; JSON takes the text as it is and escapes it.
std::string utf8(std::u16string_view text) { return printable(wideToUtf8(text)); }

std::string json(std::u16string_view text) { return jsonString(wideToUtf8(text)); }

std::string json(int value) { return std::to_string(value); }
// Takes more than bools: a raw character pointer converts to bool in preference to a string view
// and would print as true, which is why statRowsJson wraps its labels in std::u16string_view. An
// unsigned value is ambiguous between this overload and the int one, so the round id goes through
// std::to_string instead.
std::string json(bool value) { return value ? "true" : "false"; }

// The callback must return finished JSON, since its result is pasted in without quoting or
// escaping. The separator goes before each item but the first, so an empty list gives [] and a
// single item has no comma.
template <typename T, typename F>
std::string jsonList(const T& items, F&& each) {
  std::string out = "[";
  bool first = true;
  for (const auto& item : items) {
    out += first ? "" : ", ";
    first = false;
    out += each(item);
  }
  return out + "]";
}

std::optional<uint32_t> parseNumber(const std::string& text, uint32_t largest) {
  // Five digits reach 99999 at most, so the sum below cannot overflow before it is compared with
  // largest. Leading zeros count towards the length: 00012 is read as 12, 000012 is refused. Signs
  // and spaces fail the digit test.
  if (text.empty() || text.size() > 5) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > largest) return std::nullopt;
  return value;
}

// A stored round with its course and games, or the exit status saying why not.
struct Loaded {
  RoundRecord round{};
  CourseRecord course{};
  std::string courseName;
  GameSet set;
};

// Returns 0 with r filled, or the status the command must exit with, the reason having been
// reported by then. Text that is no id gives 2, a record that cannot be used gives 1. The round
// comes first because the course, the players and the games are all looked up from it.
int loadStoredRound(const std::string& idText, Loaded& r) {
  std::optional<uint32_t> id = parseNumber(idText, kLargestRecordId);
  if (!id || *id == 0) {
    fail("not a round id: " + idText);
    return 2;
  }
  const std::string name = "round " + std::to_string(*id);
  switch (readRound(*id, r.round)) {
    case Found::absent:
      fail("no round with id " + std::to_string(*id));
      return 1;
    case Found::damaged:
      fail(damagedText("round", *id));
      return 1;
    case Found::ok:
      break;
  }
  // A round whose course is gone still has its scores; the card then has no pars. One whose
  // course is damaged is refused: its pars would read as 0.
  switch (readCourseOf(r.round, r.course)) {
    // readCourseOf has already named the damaged course, so a message here would be a second line
    // on standard error.
    case Found::damaged:
      return 1;
    case Found::absent:
      r.courseName = "Unknown course";
      break;
    case Found::ok:
      r.courseName = narrowToUtf8(fieldText(r.course.name, sizeof r.course.name));
      break;
  }
  if (!playersReadable(r.round)) return 1;
  if (loadGameSet(r.round, r.set) != 1) {
    fail("the games of " + name + " cannot be read");
    return 1;
  }
  // Entries beyond the games in use are not looked at, so their content cannot refuse the round.
  // The message counts from 1: entry 0 is game 1.
  for (int i = 0; i < gamesInUse(r.round, r.set); ++i) {
    if (!gameEntryUsable(r.set.entries[static_cast<size_t>(i)])) {
      fail("game " + std::to_string(i + 1) + " of " + name + " is damaged");
      return 1;
    }
  }
  return 0;
}

// --- scorecard ---------------------------------------------------------------------------------

std::optional<MoneyLine> moneyOf(const std::vector<MoneyLine>& lines, int slot) {
  // No line for the slot is kept apart from a line with winnings of 0: JSON then prints null for
  // both money fields, and the text card leaves out its Games part.
  for (const MoneyLine& line : lines)
    if (line.slot == slot) return line;
  return std::nullopt;
}

std::string totalsJson(const NineTotals& t) {
  return "{\"holes\": " + json(t.played) + ", \"gross\": " + json(t.gross) +
         ", \"net\": " + json(t.net) + ", \"points\": " + json(t.points) +
         ", \"putts\": " + json(t.putts) + ", \"penalties\": " + json(t.penalties) +
         ", \"par\": " + json(t.par) + "}";
}

std::string holeJson(const HoleScore& h, int hole) {
  return "{\"hole\": " + json(hole + 1) + ", \"gross\": " + json(h.gross) +
         ", \"putts\": " + json(h.putts) + ", \"penalties\": " + json(h.penalties) +
         ", \"strokes\": " + json(h.strokes) + ", \"net\": " + json(h.net) +
         ", \"points\": " + json(h.points) + ", \"ringed\": " + json(h.ringed) + "}";
}

std::string pars(const CourseRecord& course, int tee) {
  std::vector<int> values;
  values.reserve(kHoleCount);
  for (int h = 0; h < kHoleCount; ++h) values.push_back(coursePar(course, tee, h));
  return jsonList(values, [](int v) { return json(v); });
}
std::string strokeIndexes(const CourseRecord& course, int tee) {
  std::vector<int> values;
  values.reserve(kHoleCount);
  for (int h = 0; h < kHoleCount; ++h) values.push_back(strokeIndex(course, tee, h));
  return jsonList(values, [](int v) { return json(v); });
}

// The tees the round scorecard gives a par row: named, and played by a slot.
std::vector<int> cardTees(const Loaded& r) {
  std::vector<int> tees;
  // Walking the tees rather than the slots lists a tee once however many players share it, and in
  // tee order. A tee with an empty name gets no row here; its players still carry their own pars
  // in the players list.
  for (int tee = 0; tee < kTeeCount; ++tee) {
    bool played = false;
    for (int s = 0; s < kSlotCount; ++s) played = played || slotTee(r.round, s) == tee;
    if (played && r.course.teeName[tee][0] != 0) tees.push_back(tee);
  }
  return tees;
}

// Adds count holes starting at index from, so 0 and 9 give the front nine, 9 and 9 give holes 10
// to 18, and 0 and 18 give the round. Eighteen pars of 4 come out as 36, 36 and 72.
int sumOfPars(const CourseRecord& course, int tee, int from, int count) {
  int sum = 0;
  for (int h = from; h < from + count; ++h) sum += coursePar(course, tee, h);
  return sum;
}

void printScorecardJson(const Loaded& r, const std::vector<MoneyLine>& money) {
  std::string out = "{\"round\": " + std::to_string(r.round.id) +
                    ", \"course\": " + json(utf8ToWide(r.courseName)) +
                    ", \"stableford\": " + json((r.round.roundFlags & kStablefordFlag) != 0);
  out += ", \"tees\": " + jsonList(cardTees(r), [&](int tee) {
           return "{\"tee\": " + json(tee) + ", \"name\": " +
                  json(toWide(r.course.teeName[tee], sizeof r.course.teeName[tee])) +
                  ", \"par\": " + pars(r.course, tee) +
                  ", \"strokeIndex\": " + strokeIndexes(r.course, tee) +
                  ", \"out\": " + json(sumOfPars(r.course, tee, 0, 9)) +
                  ", \"in\": " + json(sumOfPars(r.course, tee, 9, 9)) +
                  ", \"total\": " + json(sumOfPars(r.course, tee, 0, 18)) + "}";
         });
  out +=
      ", \"players\": " + jsonList(playerSlots(r.round), [&](int slot) {
        const PlayerCard card = playerCard(r.round, r.course, slot);
        const PlayerScorecardView view = playerScorecardView(r.round, r.course, slot);
        std::string p = "{\"slot\": " + json(slot) + ", \"name\": " + json(card.label) +
                        ", \"fullName\": " + json(card.fullName) + ", \"tee\": " + json(card.tee) +
                        ", \"teeName\": " + json(card.teeName) +
                        ", \"courseHandicap\": " + json(card.courseHandicap) +
                        ", \"puttsTracked\": " + json(card.puttsTracked) +
                        ", \"par\": " + pars(r.course, card.tee) +
                        ", \"strokeIndex\": " + strokeIndexes(r.course, card.tee);
        std::string holes = "[";
        for (int h = 0; h < kHoleCount; ++h)
          holes += (h ? ", " : "") + holeJson(card.holes[static_cast<size_t>(h)], h);
        p += ", \"holes\": " + holes + "]";
        p += ", \"out\": " + totalsJson(card.front) + ", \"in\": " + totalsJson(card.back) +
             ", \"total\": " + totalsJson(card.total);
        p += ", \"card\": " + jsonList(view.lines, [](const SummaryLine& line) {
               return "{\"label\": " + json(line.label) + ", \"value\": " + json(line.value) + "}";
             });
        const std::optional<MoneyLine> m = moneyOf(money, slot);
        p += ", \"winnings\": " + (m ? std::to_string(m->winnings) : std::string("null")) +
             ", \"winningsText\": " + (m ? json(m->text) : std::string("null")) + "}";
        return p;
      });
  out += "}\n";
  std::fputs(out.c_str(), stdout);
}

// One line of the text card: a label, nine figures, the nine's total, nine more, theirs, all.
void printCardLine(const std::string& label, const std::vector<std::string>& cells) {
  std::string line = padded(label, 10);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cells 0 to 8 are the front nine, 9 is Out, 10 to 18 the back nine, 19 In and 20 the total.
    // With the label that makes 10 + 18 * 3 + 3 * 5 = 79 columns. A caller that leaves a cell out
    // shifts the later figures into the wrong columns, so blanks must be passed as empty strings.
    const bool total = i == 9 || i == 19 || i == 20;
    line += padLeft(cells[i], total ? 5 : 3);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::printf("%s\n", line.c_str());
}

// Builds the 21 cells printCardLine expects. hole is called with the index 0 to 17 and returns the
// text for it, empty for a blank cell; the three totals are printed as numbers whatever they are,
// so a total of 0 shows as 0.
template <typename F>
std::vector<std::string> cardCells(F&& hole, int out, int in, int total) {
  std::vector<std::string> cells;
  for (int h = 0; h < kHoleCount; ++h) {
    cells.push_back(hole(h));
    if (h == 8) cells.push_back(std::to_string(out));
  }
  cells.push_back(std::to_string(in));
  cells.push_back(std::to_string(total));
  return cells;
}

void printScorecardText(const Loaded& r, const std::vector<MoneyLine>& money) {
  std::printf("Round %u  %s%s\n", r.round.id, printable(r.courseName).c_str(),
              (r.round.roundFlags & kStablefordFlag) != 0 ? "  (Stableford)" : "");
  // A par or stroke index of 0 means there is none, as on a card whose course is gone, and is left
  // blank.
  auto blankZero = [](int v) { return v == 0 ? std::string() : std::to_string(v); };
  for (int slot : playerSlots(r.round)) {
    const PlayerCard c = playerCard(r.round, r.course, slot);
    const auto& holes = c.holes;
    auto at = [&](int h) -> const HoleScore& { return holes[static_cast<size_t>(h)]; };
    const std::u16string name =
        c.fullName == c.label ? c.fullName : c.fullName + u" (" + c.label + u")";
    std::printf("\n%s  tee %s  course handicap %s%s\n", utf8(name).c_str(),
                utf8(c.teeName.empty() ? u"-" : c.teeName).c_str(),
                utf8(formatHandicapWhole(c.courseHandicap)).c_str(),
                c.puttsTracked ? "" : "  (putts not kept)");
    // The Hole and Index lines are assembled by hand because cardCells turns its totals into
    // numbers, and these two lines need words or blanks there. They must keep the same 21 cells.
    std::vector<std::string> numbers;
    for (int h = 0; h < kHoleCount; ++h) {
      numbers.push_back(std::to_string(h + 1));
      if (h == 8) numbers.push_back("Out");
    }
    numbers.push_back("In");
    numbers.push_back("Tot");
    printCardLine("Hole", numbers);
    printCardLine("Par", cardCells([&](int h) { return blankZero(at(h).par); }, c.front.par,
                                   c.back.par, c.total.par));
    std::vector<std::string> index;
    for (int h = 0; h < kHoleCount; ++h) {
      index.push_back(blankZero(at(h).strokeIndex));
      if (h == 8) index.push_back("");
    }
    index.insert(index.end(), {"", ""});
    printCardLine("Index", index);
    // Tells an unplayed hole from a figure of 0: on a played hole 0 putts or 0 penalties print as
    // 0, on an unplayed one the cell stays blank.
    auto played = [&](int h, int value) {
      return at(h).played() ? std::to_string(value) : std::string();
    };
    printCardLine("Gross", cardCells(
                               [&](int h) {
                                 // A ringed 7 prints as 7*, explained by the note under the card.
                                 // The star is added to the text alone; the totals come from the
                                 // card as numbers.
                                 return at(h).played() && at(h).ringed
                                            ? std::to_string(at(h).gross) + "*"
                                            : played(h, at(h).gross);
                               },
                               c.front.gross, c.back.gross, c.total.gross));
    if (c.puttsTracked)
      printCardLine("Putts", cardCells([&](int h) { return played(h, at(h).putts); }, c.front.putts,
                                       c.back.putts, c.total.putts));
    printCardLine("Penalties", cardCells([&](int h) { return played(h, at(h).penalties); },
                                         c.front.penalties, c.back.penalties, c.total.penalties));
    printCardLine("Net", cardCells([&](int h) { return played(h, at(h).net); }, c.front.net,
                                   c.back.net, c.total.net));
    printCardLine("Points", cardCells([&](int h) { return played(h, at(h).points); },
                                      c.front.points, c.back.points, c.total.points));
    std::string summary;
    for (const SummaryLine& line : playerScorecardView(r.round, r.course, slot).lines)
      summary += (summary.empty() ? "" : "   ") + utf8(line.label) + " " + utf8(line.value);
    if (const std::optional<MoneyLine> m = moneyOf(money, slot))
      summary += "   Games " + utf8(m->text);
    std::printf("%s\n", summary.c_str());
    bool anyRinged = false;
    // Tests the same condition as the star in the Gross line, so that the note appears exactly
    // when a star does.
    for (const HoleScore& h : holes) anyRinged = anyRinged || (h.played() && h.ringed);
    if (anyRinged) std::printf("* ringed: picked up, the score filled in\n");
  }
}

// --- stats ---------------------------------------------------------------------------------------

std::string statRowsJson(const StatView& view) {
  // JSON gets the plain count and outOf and leaves any percentage to its reader; the text output
  // has statRowText work it out.
  return jsonList(view.rows, [](const StatRow& row) {
    return "{\"label\": " + json(std::u16string_view(row.label)) +
           ", \"count\": " + json(row.count) + ", \"outOf\": " + json(row.outOf) + "}";
  });
}

void printStatsJson(const StatView& totals, const StatView& putts, const AveragesView& averages) {
  std::string out = "{\"totals\": " + statRowsJson(totals) + ", \"putts\": " + statRowsJson(putts);
  std::vector<std::u16string> columns(std::begin(kAverageColumnNames),
                                      std::end(kAverageColumnNames));
  out +=
      ", \"averages\": {\"columns\": " +
      jsonList(columns, [](const std::u16string& c) { return json(c); }) + ", \"rows\": " +
      jsonList(averages.rows,
               [](const AverageRow& row) {
                 return "{\"label\": " + json(std::u16string_view(row.label)) + ", \"values\": " +
                        jsonList(row.values, [](const std::u16string& v) { return json(v); }) + "}";
               }) +
      "}}\n";
  std::fputs(out.c_str(), stdout);
}

void printStatRows(const char* title, const StatView& view) {
  std::printf("\n%s\n", title);
  for (const StatRow& row : view.rows) {
    const StatRowText text = statRowText(row, view.played);
    std::string line = "  " + padded(utf8(row.label), 18) + padLeft(utf8(text.figure), 9) +
                       padLeft(utf8(text.percent), 6);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::printf("%s\n", line.c_str());
  }
}

void printStatsText(const Loaded& r, int slot, const StatView& totals, const StatView& putts,
                    const AveragesView& averages) {
  const PlayerCard card = playerCard(r.round, r.course, slot);
  std::printf("Round %u  %s  %s\n", r.round.id, printable(r.courseName).c_str(),
              utf8(card.fullName).c_str());
  printStatRows("Totals", totals);
  printStatRows("Putts", putts);
  std::string head = "  " + padded("Averages", 18) + padLeft(utf8(kAveragesParLabel), 4);
  for (const char16_t* column : kAverageColumnNames) head += padLeft(utf8(column), 6);
  std::printf("\n%s\n", head.c_str());
  for (const AverageRow& row : averages.rows) {
    // Two spaces and 22 columns equal the heading's 2 + 18 + 4, so the values start right after
    // the par label's column. Both lines then go on in steps of 6; change a width in one and the
    // other must follow.
    std::string line = "  " + padded(utf8(row.label), 22);
    for (const std::u16string& value : row.values) line += padLeft(utf8(value), 6);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int scorecardCommand(const std::string& roundId, bool asJson) {
  Loaded r;
  if (int status = loadStoredRound(roundId, r)) return status;
  const std::vector<MoneyLine> money =
      gameMoneyLines(r.round, r.course, r.set, currencySymbol(), decimalSeparator());
  if (asJson)
    printScorecardJson(r, money);
  else
    printScorecardText(r, money);
  return 0;
}

int statsCommand(const std::string& roundId, const std::string& slotText, bool asJson) {
  // The slot is checked before the round is loaded, so a bad slot gives 2 even when the round id
  // is wrong as well. The largest slot accepted is kSlotCount - 1, and the 0 to 4 in the message
  // has to follow it.
  std::optional<uint32_t> slot = parseNumber(slotText, kSlotCount - 1);
  if (!slot) {
    fail("not a player slot (0 to 4): " + slotText);
    return 2;
  }
  Loaded r;
  if (int status = loadStoredRound(roundId, r)) return status;
  const int s = static_cast<int>(*slot);
  const PlayerSlot& player = r.round.slots[s];
  // A player id of 0 marks an empty slot. The test needs the round, so it can only come after
  // loading, and it gives 1 rather than 2 because the argument itself was well formed.
  if (player.playerId == 0) {
    fail("slot " + slotText + " of round " + std::to_string(r.round.id) + " holds no player");
    return 1;
  }
  // A shot record that is named but gone holds nothing; one of the wrong size is damaged.
  MoreShotsRecord more{};
  // An id of 0 means no shot record, so nothing is read and more stays zeroed. Of the read's
  // results only damaged stops the command.
  if (player.moreShotsId != 0 && CbReadWholeRecord(kMoreShotsDb, &more, sizeof more,
                                                   player.moreShotsId) == RecordState::damaged) {
    fail("the shot record of slot " + slotText + " is damaged");
    return 1;
  }
  const StatView totals = totalsView(r.round, r.course, s);
  const StatView putts = puttsView(r.round, r.course, s, &more);
  const AveragesView averages = averagesView(r.round, r.course, s);
  if (asJson)
    printStatsJson(totals, putts, averages);
  else
    printStatsText(r, s, totals, putts, averages);
  return 0;
}

}  // namespace cb::cli
