/*
 * Builds one HTML page for the season out of the stored rounds: a section per player with charts
 * and tables, then a scorecard per round. seasonRounds() reads and sorts the rounds,
 * playerSeasons() turns them into sums per player, and playerSection() and roundCard() write these
 * as markup with inline SVG. RoundFigures refers to a round by its index, so the vector of rounds
 * must keep its order from playerSeasons() to the last scorecard. A damaged course or player stops
 * the command before a page is built, while a damaged round is reported and left out. The file is
 * written last, from a page complete in memory.
 */
#include "report_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "cli_text.h"
#include "games/game_money.h"
#include "games/round_results.h"
#include "platform/locale.h"
#include "players/handicap_index.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "stats/scorecard.h"
#include "store/store.h"
#include "stored_records.h"

namespace cb::cli {

namespace {

// --- What the page shows -----------------------------------------------------------------------

struct PlayedRound {
  RoundRecord round{};
  CourseRecord course{};
  std::string courseName;
  GameSet set;
};

// One player's figures of one round.
struct RoundFigures {
  size_t round = 0;  // index into the season's rounds
  int holes = 0;
  int gross = 0;
  int net = 0;
  int putts = 0;
  // When false the putts are not shown: the rounds table prints a dash and puttsChart() skips the
  // round.
  bool puttsTracked = false;
  // In hundredths of the currency unit, above zero when won; whole numbers keep season sums free
  // of rounding.
  int64_t money = 0;
};

// The average over par is overPar / plays. An entry is created together with its first play, so
// plays is at least 1 for whatever the map holds.
struct HoleCost {
  int overPar = 0;  // summed over the plays
  int plays = 0;
};

struct PlayerSeason {
  uint32_t playerId = 0;
  std::string name;
  std::string cardName;
  std::vector<RoundFigures> rounds;
  std::array<int, 3> parStrokes{};  // par 3, 4, 5 and above
  // The divisor for parStrokes at the same index; zero where no such hole was played.
  std::array<int, 3> parHoles{};
  std::map<std::pair<uint32_t, int>, HoleCost> holes;  // (course id, hole)
  // Holds a name for each course id that occurs in holes, which playerSection() relies on when it
  // calls at().
  std::map<uint32_t, std::string> courseNames;
};

std::string utf8(const std::u16string& text) { return wideToUtf8(text); }

// Changes the letters A to Z alone; accented letters in UTF-8 pass through as they are, so two
// names that differ in the case of such a letter do not match.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool hasScores(const RoundRecord& round) {
  for (int s = 0; s < kSlotCount; ++s)
    for (int h = 0; h < kHoleCount; ++h)
      if (round.slots[s].playerId != 0 && isHoleScored(round, s, h)) return true;
  return false;
}

// The rounds with a score in them, oldest first; damaged ones are named and left out. A damaged
// course or player of a round is named (once) in *damaged: the round's figures cannot be worked
// out, and the page would show made-up ones.
std::vector<PlayedRound> seasonRounds(std::set<std::string>* damaged) {
  std::vector<PlayedRound> out;
  for (uint32_t id : CbRecordIds(kRoundDb)) {
    PlayedRound r;
    if (readRound(id, r.round) != Found::ok) {
      fail(damagedText("round", id) + "; left out");
      continue;
    }
    // Tested before the course and players are loaded, so damage that touches just a round without
    // scores does not stop the report.
    if (!hasScores(r.round)) continue;
    bool courseDamaged = false;
    // A course that fails to load without being flagged as damaged gives the round a placeholder
    // name and the report goes on.
    if (loadCourse(r.round.courseId, r.course, &courseDamaged) == 1)
      r.courseName = narrowToUtf8(fieldText(r.course.name, sizeof r.course.name));
    else
      r.courseName = "Unknown course";
    if (courseDamaged) damaged->insert(damagedText("course", r.round.courseId));
    for (int slot : playerSlots(r.round)) {
      const uint32_t playerId = r.round.slots[slot].playerId;
      PlayerRecord player{};
      bool playerDamaged = false;
      if (loadPlayer(playerId, player, &playerDamaged) != 1 && playerDamaged)
        damaged->insert(damagedText("player", playerId));
    }
    // A set that fails to load is replaced whole, so nothing half read reaches playerResult().
    if (loadGameSet(r.round, r.set) != 1) r.set = GameSet{};
    out.push_back(std::move(r));
  }
  // reportCommand() takes the first and last elements as the limits of the season. The sort is
  // stable, so rounds with the same start time keep the order of CbRecordIds().
  std::stable_sort(out.begin(), out.end(), [](const PlayedRound& a, const PlayedRound& b) {
    return a.round.startTime < b.round.startTime;
  });
  return out;
}

// Gathers players by id in order of first appearance, so the oldest rounds decide the order of the
// sections, and the slot held at that first appearance decides the names kept. Each slot with a
// scored hole then adds one RoundFigures, and its played holes go into the sums by par and by
// course.
std::vector<PlayerSeason> playerSeasons(const std::vector<PlayedRound>& rounds) {
  std::vector<PlayerSeason> players;
  for (size_t i = 0; i < rounds.size(); ++i) {
    const PlayedRound& r = rounds[i];
    for (int slot : playerSlots(r.round)) {
      const uint32_t id = r.round.slots[slot].playerId;
      auto it = std::find_if(players.begin(), players.end(),
                             [id](const PlayerSeason& p) { return p.playerId == id; });
      if (it == players.end()) {
        PlayerSeason p;
        p.playerId = id;
        p.name = utf8(fullScorecardName(id, slot));
        p.cardName = utf8(scorecardName(id, slot));
        players.push_back(std::move(p));
        // push_back may move the vector's storage, so the iterator is taken anew.
        it = players.end() - 1;
      }
      const PlayerResult result = playerResult(r.round, r.course, r.set, slot);
      const PlayerCard card = playerCard(r.round, r.course, slot);
      // A player who is down for the round but has no scored hole gets the entry above and nothing
      // more, so no row of zeros appears.
      if (result.holesScored == 0) continue;
      RoundFigures f;
      f.round = i;
      f.holes = result.holesScored;
      f.gross = result.gross;
      f.net = result.net;
      f.putts = result.putts;
      f.puttsTracked = card.puttsTracked;
      f.money = result.winnings;
      it->rounds.push_back(f);
      it->courseNames[r.round.courseId] = r.courseName;
      for (int h = 0; h < kHoleCount; ++h) {
        const HoleScore& hole = card.holes[static_cast<size_t>(h)];
        if (!hole.played() || hole.par == 0) continue;
        // Par 3, 4 and 5 give columns 0, 1 and 2, and par 6 also gives 2. For a par of 1 or 2 the
        // cast wraps to a huge index, which is why the column is used only under the test for 3 or
        // more.
        const size_t column = static_cast<size_t>(std::min(hole.par, 5) - 3);
        if (hole.par >= 3) {
          it->parStrokes[column] += hole.gross;
          it->parHoles[column] += 1;
        }
        HoleCost& cost = it->holes[{r.round.courseId, h}];
        cost.overPar += hole.gross - hole.par;
        cost.plays += 1;
      }
    }
  }
  return players;
}

// --- HTML ----------------------------------------------------------------------------------------

std::string escape(const std::string& text) {
  // One pass over the input, so the ampersands added here are not escaped again. Both kinds of
  // quote are replaced, which lets the result stand in an attribute as well as in text.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The mask drops the top byte, so 0xFF14532D becomes #14532D; it also holds the text to seven
// characters, which with the ending zero fill the buffer exactly.
std::string colour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

std::string fixed1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string money(int64_t hundredths) { return utf8(moneyTotalText(hundredths, currencySymbol())); }

// The result is a class name; kStyle colours won and lost and has no rule for even, so a zero
// stays plain.
std::string moneyClass(int64_t hundredths) {
  return hundredths > 0 ? "won" : hundredths < 0 ? "lost" : "even";
}

std::string dateOf(const RoundRecord& round) { return isoDate(round.startTime); }

constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 24px; color: #1b1b1b;
       background: #f7f9f4; }
h1 { color: #14532d; margin-bottom: 4px; }
h2 { color: #14532d; border-bottom: 2px solid #14532d; padding-bottom: 4px; margin-top: 36px; }
h3 { margin: 20px 0 6px; }
.sub { color: #555; margin-top: 0; }
table { border-collapse: collapse; margin: 6px 0 12px; background: #fff; }
th, td { border: 1px solid #b8c4b0; padding: 3px 7px; text-align: center; }
th { background: #e3ecdc; }
td.name, th.name { text-align: left; }
.won { color: #006600; font-weight: bold; }
.lost { color: #c00000; font-weight: bold; }
.summary td { min-width: 70px; }
.card td { min-width: 22px; }
.card tr.tee td { color: #555; background: #f0f0f0; }
.card td.total { font-weight: bold; background: #f4f4f4; }
.costly { font-weight: bold; color: #7a2e00; }
figure { margin: 8px 0; }
figcaption { font-size: 90%; color: #444; }
svg text { font-family: "DejaVu Sans", Verdana, sans-serif; font-size: 11px; }
)";

// Gross and net over the season's full rounds, as a line chart.
std::string scoreChart(const PlayerSeason& p, const std::vector<PlayedRound>& rounds) {
  std::vector<const RoundFigures*> full;
  for (const RoundFigures& f : p.rounds)
    if (f.holes == kHoleCount) full.push_back(&f);
  if (full.empty()) return "<p>No full rounds yet.</p>\n";
  int low = 200, high = 0;
  for (const RoundFigures* f : full) {
    low = std::min({low, f->gross, f->net});
    high = std::max({high, f->gross, f->net});
  }
  // Widens the range to multiples of 5 with at least 2 strokes to spare: scores from 72 to 94 give
  // an axis of 70 to 100. Equal scores still leave high above low, so y() does not divide by zero.
  low = (low - 2) / 5 * 5;
  high = (high + 6) / 5 * 5;
  const double width = 640, height = 240, left = 44, right = 16, top = 14, bottom = 56;
  const double plotW = width - left - right, plotH = height - top - bottom;
  // A lone round sits in the middle, at 44 + 580 / 2 = 334, since size() - 1 would then be a zero
  // divisor.
  auto x = [&](size_t i) {
    return full.size() == 1 ? left + plotW / 2 : left + plotW * double(i) / double(full.size() - 1);
  };
  // SVG counts y downwards, so the top of the axis maps to the top margin: between 70 and 100, a
  // score of 100 lands at 14, 85 at 99 and 70 at 184.
  auto y = [&](int score) { return top + plotH * double(high - score) / double(high - low); };
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"240\" "
      "viewBox=\"0 0 640 240\" role=\"img\" aria-label=\"Gross and net scores\">\n";
  for (int v = low; v <= high; v += 5) {
    svg += "<line x1=\"" + fixed1(left) + "\" x2=\"" + fixed1(width - right) + "\" y1=\"" +
           fixed1(y(v)) + "\" y2=\"" + fixed1(y(v)) + "\" stroke=\"#dde5d6\"/>";
    svg += "<text x=\"" + fixed1(left - 6) + "\" y=\"" + fixed1(y(v) + 4) +
           "\" text-anchor=\"end\">" + std::to_string(v) + "</text>\n";
  }
  // The member pointer lets one loop draw both lines from the same rounds. The two colours are
  // repeated as literals in the legend below and must be changed together.
  struct Line {
    const char* name;
    const char* ink;
    int RoundFigures::*value;
  } lines[] = {{"Gross", "#1f4e9c", &RoundFigures::gross}, {"Net", "#2e7d32", &RoundFigures::net}};
  for (const Line& l : lines) {
    std::string points;
    for (size_t i = 0; i < full.size(); ++i)
      points += (i ? " " : "") + fixed1(x(i)) + "," + fixed1(y(full[i]->*l.value));
    svg += std::string("<polyline fill=\"none\" stroke=\"") + l.ink +
           "\" stroke-width=\"2.5\" points=\"" + points + "\"/>\n";
    for (size_t i = 0; i < full.size(); ++i)
      svg += "<circle cx=\"" + fixed1(x(i)) + "\" cy=\"" + fixed1(y(full[i]->*l.value)) +
             "\" r=\"4\" fill=\"" + l.ink + "\"><title>" + l.name + " " +
             std::to_string(full[i]->*l.value) + "</title></circle>\n";
  }
  for (size_t i = 0; i < full.size(); ++i)
    svg += "<text x=\"" + fixed1(x(i)) + "\" y=\"" + fixed1(height - bottom + 16) +
           "\" text-anchor=\"middle\">" + dateOf(rounds[full[i]->round].round).substr(5) +
           "</text>\n";
  svg += "<rect x=\"" + fixed1(left) + "\" y=\"" + fixed1(height - 22) +
         "\" width=\"12\" height=\"4\" fill=\"#1f4e9c\"/><text x=\"" + fixed1(left + 16) +
         "\" y=\"" + fixed1(height - 16) + "\">Gross</text>";
  svg += "<rect x=\"" + fixed1(left + 80) + "\" y=\"" + fixed1(height - 22) +
         "\" width=\"12\" height=\"4\" fill=\"#2e7d32\"/><text x=\"" + fixed1(left + 96) +
         "\" y=\"" + fixed1(height - 16) + "\">Net</text>\n</svg>\n";
  return "<figure>" + svg + "<figcaption>Gross and net of each 18-hole round</figcaption>" +
         "</figure>\n";
}

// The player's World Handicap System index after each counted round, as a line chart with its
// figures; the index is worked out from the rounds as the handicap command does.
std::string indexChart(const PlayerSeason& p) {
  PlayerRecord player{};
  if (loadPlayer(p.playerId, player) != 1) return "";
  const HandicapRecord record = handicapRecord(player);
  // Rounds after which there is no index yet are not plotted. The pointers lead into
  // record.rounds, so record has to outlive them.
  std::vector<const CountedRound*> points;
  for (const CountedRound& r : record.rounds)
    if (r.indexAfter) points.push_back(&r);
  std::string out = "<h3>Handicap Index</h3>\n";
  if (points.empty())
    return out +
           "<p class=\"index\">No Handicap Index yet: " + std::to_string(record.rounds.size()) +
           (record.rounds.size() == 1 ? " round counts" : " rounds count") +
           ", three are needed.</p>\n";
  auto tenths = [](int value) { return utf8(formatHandicap(usgaIndex, value)); };
  int low = *points.front()->indexAfter, high = low;
  for (const CountedRound* r : points) {
    low = std::min(low, *r->indexAfter);
    high = std::max(high, *r->indexAfter);
  }
  // Works in tenths and leaves at least 1.0 free below the line: 84 gives 70. Integer division
  // rounds towards zero, which for values below 10 would land too high, so another 10 comes off: 5
  // gives 0, then -10.
  low = (low - 10) / 10 * 10 - (low < 10 ? 10 : 0);
  // At least 1.0 is left above as well: 84 gives 100, so an index that stayed at 84 throughout
  // still has an axis from 70 to 100.
  high = (high + 19) / 10 * 10;
  const double width = 640, height = 220, left = 44, right = 16, top = 14, bottom = 40;
  const double plotW = width - left - right, plotH = height - top - bottom;
  auto x = [&](size_t i) {
    return points.size() == 1 ? left + plotW / 2
                              : left + plotW * double(i) / double(points.size() - 1);
  };
  auto y = [&](int v) { return top + plotH * double(high - v) / double(high - low); };
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"220\" "
      "viewBox=\"0 0 640 220\" role=\"img\" aria-label=\"Handicap Index\">\n";
  // A span over 10.0 gets a line at every 5.0 to keep the labels apart; lines are counted from
  // low, so 70 to 200 is marked at 70, 120 and 170.
  const int step = high - low > 100 ? 50 : 10;
  for (int v = low; v <= high; v += step) {
    svg += "<line x1=\"" + fixed1(left) + "\" x2=\"" + fixed1(width - right) + "\" y1=\"" +
           fixed1(y(v)) + "\" y2=\"" + fixed1(y(v)) + "\" stroke=\"#dde5d6\"/>";
    svg += "<text x=\"" + fixed1(left - 6) + "\" y=\"" + fixed1(y(v) + 4) +
           "\" text-anchor=\"end\">" + tenths(v) + "</text>\n";
  }
  std::string line;
  for (size_t i = 0; i < points.size(); ++i)
    line += (i ? " " : "") + fixed1(x(i)) + "," + fixed1(y(*points[i]->indexAfter));
  svg +=
      "<polyline fill=\"none\" stroke=\"#7a2e00\" stroke-width=\"2.5\" points=\"" + line + "\"/>\n";
  for (size_t i = 0; i < points.size(); ++i)
    svg += "<circle class=\"index-point\" data-round=\"" + std::to_string(points[i]->round) +
           "\" data-index=\"" + tenths(*points[i]->indexAfter) + "\" cx=\"" + fixed1(x(i)) +
           "\" cy=\"" + fixed1(y(*points[i]->indexAfter)) +
           "\" r=\"3.5\" fill=\"#7a2e00\"><title>" + isoDate(points[i]->date) + ": " +
           tenths(*points[i]->indexAfter) + "</title></circle>\n";
  // At most eight dates are written, spread by index with the first and last among them: 20 points
  // give 0, 2, 5, 8, 10, 13, 16 and 19. Up to eight points get a date each. A single label is
  // handled apart, as labels - 1 would be a zero divisor.
  const size_t labels = std::min<size_t>(points.size(), 8);
  for (size_t k = 0; k < labels; ++k) {
    const size_t i = labels == 1 ? 0 : k * (points.size() - 1) / (labels - 1);
    svg += "<text x=\"" + fixed1(x(i)) + "\" y=\"" + fixed1(height - bottom + 16) +
           "\" text-anchor=\"middle\">" + isoDate(points[i]->date).substr(2) + "</text>\n";
  }
  svg += "</svg>\n";
  // Reads record.index without a test, so it counts on handicapRecord() setting it whenever some
  // round has an indexAfter.
  out += "<p class=\"index\" data-index=\"" + tenths(*record.index) + "\">Handicap Index " +
         tenths(*record.index) + " from " + std::to_string(record.rounds.size()) +
         " counted rounds</p>\n";
  return out + "<figure>" + svg +
         "<figcaption>The index after each counted round</figcaption></figure>\n";
}

// Putts of each round where they were kept, as bars.
std::string puttsChart(const PlayerSeason& p, const std::vector<PlayedRound>& rounds) {
  // Rounds of any length count here, unlike in scoreChart(). Asking for putts above zero also
  // keeps most from being a zero divisor.
  std::vector<const RoundFigures*> kept;
  for (const RoundFigures& f : p.rounds)
    if (f.puttsTracked && f.putts > 0) kept.push_back(&f);
  if (kept.empty()) return "<p>No putts kept.</p>\n";
  int most = 0;
  for (const RoundFigures* f : kept) most = std::max(most, f->putts);
  // Rounds up to a multiple of ten: 34 gives 40, and the bar for 34 is then 120 * 34 / 40 = 102
  // high, with its top edge at 34.
  most = (most + 9) / 10 * 10;
  const double bar = 26, gap = 12, left = 10, top = 16, plotH = 120;
  const double width = left * 2 + double(kept.size()) * (bar + gap);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixed1(width) +
                    "\" height=\"170\" role=\"img\" aria-label=\"Putts per round\">\n";
  for (size_t i = 0; i < kept.size(); ++i) {
    const double h = plotH * kept[i]->putts / most;
    const double x0 = left + double(i) * (bar + gap);
    svg += "<rect x=\"" + fixed1(x0) + "\" y=\"" + fixed1(top + plotH - h) + "\" width=\"" +
           fixed1(bar) + "\" height=\"" + fixed1(h) + "\" fill=\"#5b8c3a\"/>";
    svg += "<text x=\"" + fixed1(x0 + bar / 2) + "\" y=\"" + fixed1(top + plotH - h - 4) +
           "\" text-anchor=\"middle\">" + std::to_string(kept[i]->putts) + "</text>";
    svg += "<text x=\"" + fixed1(x0 + bar / 2) + "\" y=\"" + fixed1(top + plotH + 16) +
           "\" text-anchor=\"middle\">" + dateOf(rounds[kept[i]->round].round).substr(5) +
           "</text>\n";
  }
  svg += "</svg>\n";
  return "<figure>" + svg + "<figcaption>Putts per round</figcaption></figure>\n";
}

std::string playerSection(const PlayerSeason& p, const std::vector<PlayedRound>& rounds) {
  std::string out = "<section class=\"player\" data-player=\"" + escape(p.name) + "\">\n<h2>" +
                    escape(p.name) + "</h2>\n";
  int64_t total = 0;
  for (const RoundFigures& f : p.rounds) total += f.money;
  out += scoreChart(p, rounds);

  out +=
      "<h3>Rounds</h3>\n<table class=\"rounds\"><tr><th>Date</th><th class=\"name\">Course"
      "</th><th>Holes</th><th>Gross</th><th>Net</th><th>Putts</th><th>Games</th></tr>\n";
  for (const RoundFigures& f : p.rounds) {
    // f.round indexes the vector that playerSeasons() was given; a re-sorted one would attach the
    // figures to the wrong date and course.
    const PlayedRound& r = rounds[f.round];
    out += "<tr data-round=\"" + std::to_string(r.round.id) + "\"><td>" + dateOf(r.round) +
           "</td><td class=\"name\">" + escape(r.courseName) + "</td><td>" +
           std::to_string(f.holes) + "</td><td class=\"gross\">" + std::to_string(f.gross) +
           "</td><td class=\"net\">" + std::to_string(f.net) + "</td><td class=\"putts\">" +
           (f.puttsTracked ? std::to_string(f.putts) : "-") + "</td><td class=\"money " +
           moneyClass(f.money) + "\" data-hundredths=\"" + std::to_string(f.money) + "\">" +
           escape(money(f.money)) + "</td></tr>\n";
  }
  out += "<tr><th colspan=\"6\" class=\"name\">Side games in all</th><td class=\"total-money " +
         moneyClass(total) + "\" data-hundredths=\"" + std::to_string(total) + "\">" +
         escape(money(total)) + "</td></tr>\n</table>\n";

  out += "<h3>Average score by par</h3>\n<table class=\"by-par\"><tr>";
  const char* parNames[3] = {"Par 3", "Par 4", "Par 5"};
  for (const char* n : parNames) out += std::string("<th>") + n + "</th>";
  out += "</tr><tr>";
  // A par with no played hole prints a dash, which also avoids dividing by zero.
  for (size_t c = 0; c < 3; ++c)
    out += "<td data-holes=\"" + std::to_string(p.parHoles[c]) + "\">" +
           (p.parHoles[c] ? fixed1(double(p.parStrokes[c]) / p.parHoles[c]) : "-") + "</td>";
  out += "</tr></table>\n";

  out += "<h3>Putts</h3>\n" + puttsChart(p, rounds);
  out += indexChart(p);

  // The hole that costs the most: the highest average over par, then the most plays.
  const std::pair<const std::pair<uint32_t, int>, HoleCost>* worst = nullptr;
  for (const auto& h : p.holes) {
    if (worst == nullptr) {
      worst = &h;
      continue;
    }
    // Three over in 2 plays and six over in 4 both average 1.5, and the hole with 4 plays wins. If
    // the plays are equal too, the first in map order stays, by course id and then hole.
    const double a = double(h.second.overPar) / h.second.plays;
    const double b = double(worst->second.overPar) / worst->second.plays;
    if (a > b || (a == b && h.second.plays > worst->second.plays)) worst = &h;
  }
  if (worst != nullptr) {
    const double average = double(worst->second.overPar) / worst->second.plays;
    out += "<h3>The costliest hole</h3>\n<p class=\"costly\" data-course=\"" +
           std::to_string(worst->first.first) + "\" data-hole=\"" +
           std::to_string(worst->first.second + 1) + "\">" +
           escape(p.courseNames.at(worst->first.first)) + ", hole " +
           std::to_string(worst->first.second + 1) + ": " + (average >= 0 ? "+" : "") +
           fixed1(average) + " a round against par over " + std::to_string(worst->second.plays) +
           (worst->second.plays == 1 ? " play" : " plays") + "</p>\n";
  }
  return out + "</section>\n";
}

// A round's scorecard as the handheld's round scorecard shows it, both nines.
std::string roundCard(const PlayedRound& r, const std::vector<std::string>& shownPlayers) {
  // Both nines come from the same round and course, so their rows are paired by index; the player
  // loop relies on this when it reads back.players[i].
  const NinePage front = roundNinePage(r.round, r.course, 0, false);
  const NinePage back = roundNinePage(r.round, r.course, 1, false);
  std::string out = "<section class=\"round\" data-round=\"" + std::to_string(r.round.id) +
                    "\">\n<h3>" + dateOf(r.round) + " &middot; " + escape(r.courseName) +
                    (r.round.finishTime == 0 ? " (in play)" : "") + "</h3>\n";
  out += "<table class=\"card\"><tr><th class=\"name\">Hole</th>";
  for (int h = 1; h <= 9; ++h) out += "<th>" + std::to_string(h) + "</th>";
  out += "<th>Out</th>";
  for (int h = 10; h <= 18; ++h) out += "<th>" + std::to_string(h) + "</th>";
  out += "<th>In</th><th>Tot</th><th>Net</th></tr>\n";
  // Colours are set on each cell because they come from cellInk() and not from kStyle. The
  // background is written just for filled cells, so elsewhere the stylesheet's own shows through.
  auto cells = [](const CardRow& row) {
    std::string s;
    for (const CardCell& c : row.cells) {
      const CellInk ink = cellInk(c.style, true);
      std::string style = "color:" + colour(ink.text);
      if (ink.filled) style += ";background:" + colour(ink.back);
      if (ink.bold) style += ";font-weight:bold";
      s += "<td style=\"" + style + "\">" + escape(utf8(c.text)) + "</td>";
    }
    return s;
  };
  // The slots must come in the order of front.players, since slots[i] supplies the card and the
  // net for row i.
  const std::vector<int> slots = playerSlots(r.round);
  for (size_t i = 0; i < front.players.size() && i < slots.size(); ++i) {
    const PlayerCard card = playerCard(r.round, r.course, slots[i]);
    const std::string name = utf8(card.fullName);
    // An empty list shows everyone. Names are compared exactly, so the list has to hold full names
    // in the form the card gives them.
    if (!shownPlayers.empty() &&
        std::find(shownPlayers.begin(), shownPlayers.end(), name) == shownPlayers.end())
      continue;
    out += "<tr data-player=\"" + escape(name) + "\"><td class=\"name\">" +
           escape(utf8(front.players[i].label)) + "</td>" + cells(front.players[i]) +
           "<td class=\"total\">" + escape(utf8(front.players[i].total)) + "</td>" +
           cells(back.players[i]) + "<td class=\"total\">" + escape(utf8(back.players[i].total)) +
           "</td><td class=\"total gross\">" + std::to_string(card.total.gross) +
           "</td><td class=\"total net\">" +
           std::to_string(playerResult(r.round, r.course, r.set, slots[i]).net) + "</td></tr>\n";
  }
  // Tee rows stay whichever players are shown. The two blank cells fill the Tot and Net columns.
  for (size_t i = 0; i < front.tees.size() && i < back.tees.size(); ++i)
    out += "<tr class=\"tee\"><td class=\"name\">" + escape(utf8(front.tees[i].label)) + "</td>" +
           cells(front.tees[i]) + "<td>" + escape(utf8(front.tees[i].total)) + "</td>" +
           cells(back.tees[i]) + "<td>" + escape(utf8(back.tees[i].total)) +
           "</td><td></td><td></td></tr>\n";
  return out + "</table>\n</section>\n";
}

}  // namespace

// Returns 0 once the page is written, and 1 after a message when a course or player is damaged, no
// player has the given name or the write fails. An empty player name asks for everyone's sections
// and scorecards.
int reportCommand(const std::string& player, const std::string& htmlFile) {
  std::set<std::string> damaged;
  const std::vector<PlayedRound> rounds = seasonRounds(&damaged);
  if (!damaged.empty()) {
    for (const std::string& record : damaged) fail(record);
    return 1;
  }
  std::vector<PlayerSeason> players = playerSeasons(rounds);
  if (!player.empty()) {
    const std::string wanted = lower(player);
    std::erase_if(players, [&](const PlayerSeason& p) {
      return lower(p.name) != wanted && lower(p.cardName) != wanted;
    });
    if (players.empty()) {
      fail("no rounds of a player named " + player);
      return 1;
    }
  }
  std::vector<std::string> shown;
  if (!player.empty()) shown.push_back(players.front().name);

  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Caddiebrain season report</title>\n<style>" +
      std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>Caddiebrain season report</h1>\n";
  if (rounds.empty()) {
    page += "<p class=\"sub\">No rounds have been played yet.</p>\n";
  } else {
    // The rounds are sorted, so front() and back() give the first and last dates. The count takes
    // in everyone's rounds even when one player is asked for.
    page += "<p class=\"sub\">" + std::to_string(rounds.size()) +
            (rounds.size() == 1 ? " round, " : " rounds, ") + dateOf(rounds.front().round) +
            " to " + dateOf(rounds.back().round) + "</p>\n";
  }
  // The full list of rounds is passed even for one player, because the indices in RoundFigures
  // refer to it.
  for (const PlayerSeason& p : players) page += playerSection(p, rounds);
  page += "<h2 id=\"scorecards\">Scorecards</h2>\n";
  for (const PlayedRound& r : rounds) {
    if (!shown.empty()) {
      bool played = false;
      // Compares addresses, which works because r is a reference into rounds; a copy would not
      // match.
      for (const RoundFigures& f : players.front().rounds) played |= &rounds[f.round] == &r;
      if (!played) continue;
    }
    page += roundCard(r, shown);
  }
  page += "</body>\n</html>\n";

  // Written beside and moved into place: a failed write never leaves half a page.
  std::string why;
  if (!writeFileWhole(htmlFile, page, &why)) {
    fail("cannot write " + htmlFile + ": " + why);
    return 1;
  }
  return 0;
}

}  // namespace cb::cli
