/*
 * Finds a golfer in the open store by id or name and prints the Handicap Index that handicapRecord
 * works out. The lookup must end with exactly one player before any figure is computed, so an
 * unknown or shared name prints only an error. The record then goes to one of two printers, JSON
 * or table, which share the small formatters for tenths, dates and cap names. Index, rating and
 * differential stay whole tenths until they are turned into text, so no floating-point rounding
 * enters here.
 */
#include "handicap_command.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "cli_text.h"
#include "platform/locale.h"
#include "players/handicap_index.h"
#include "records/player_record.h"
#include "store/store.h"

namespace cb::cli {
namespace {

// Changes only A to Z, so the bytes of multi-byte UTF-8 letters pass through untouched and the
// text stays valid.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string utf8(const std::u16string& text) { return wideToUtf8(text); }

// The players the words name: the one with that id for a number, else those whose full or card
// name it is.
std::vector<PlayerRecord> playersNamed(const std::string& text) {
  std::vector<PlayerRecord> found;
  // At most five digits count as an id, which keeps std::stoul from throwing or overflowing. A
  // longer run of digits is looked up as a name.
  const bool number = !text.empty() && text.size() <= 5 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  if (number) {
    PlayerRecord p{};
    if (loadPlayer(static_cast<uint32_t>(std::stoul(text)), p) == 1) found.push_back(p);
    // An id that does not load gives an empty list. There is no second try with the digits as a
    // name.
    return found;
  }
  const std::string wanted = lower(text);
  for (uint32_t id : CbRecordIds(kPlayerDb)) {
    PlayerRecord p{};
    // A record that does not load has no name to compare, so the search goes on with the next id.
    if (loadPlayer(id, p) != 1) continue;
    // One test covers both names, so a player whose full and card names both match is listed once
    // and is not taken for two players.
    if (lower(utf8(toWide(p.name, sizeof p.name))) == wanted ||
        lower(utf8(toWide(p.cardName, sizeof p.cardName))) == wanted)
      found.push_back(p);
  }
  return found;
}

// Tenths as JSON: 12.4, -1.3 (a plus figure), 0.0.
std::string jsonTenths(int tenths) {
  // The sign is split off first because integer division drops it for small figures: -3 gives 0
  // and 3, and the result is "-0.3".
  const int magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}
// A missing value becomes a bare null, which a reader can tell from a true 0.0.
std::string jsonTenths(const std::optional<int>& tenths) {
  return tenths ? jsonTenths(*tenths) : "null";
}

// Tenths as a golfer reads them: 12.4, +1.3 for a plus figure.
std::string shownTenths(int tenths) { return utf8(formatHandicap(usgaIndex, tenths)); }
std::string shownTenths(const std::optional<int>& tenths) {
  return tenths ? shownTenths(*tenths) : "-";
}

const char* capName(IndexCap cap) {
  switch (cap) {
    case IndexCap::soft:
      return "soft";
    case IndexCap::hard:
      return "hard";
    case IndexCap::none:
      break;
  }
  return "none";
}

// Zero seconds stands for no date and shows as a dash.
std::string dateOf(uint32_t seconds) { return seconds == 0 ? "-" : isoDate(seconds); }

// Builds the whole object in one string and writes it once. Text fields go through jsonString,
// while numbers, null and booleans are placed bare.
void printJson(const PlayerRecord& player, const HandicapRecord& r) {
  std::string out =
      "{\"player\": " + std::to_string(player.id) +
      ", \"name\": " + jsonString(utf8(listName(player))) + ", \"index\": " + jsonTenths(r.index) +
      ", \"lowIndex\": " + jsonTenths(r.lowIndex) + ", \"capped\": \"" + capName(r.capped) +
      "\", \"counted\": " + std::to_string(r.rounds.size()) + ", \"rounds\": [";
  for (size_t i = 0; i < r.rounds.size(); ++i) {
    const CountedRound& c = r.rounds[i];
    // The exceptional reduction is held in tenths but written here as a whole number, so 20
    // becomes 2. The table shows the same value as -2.0.
    out += std::string(i == 0 ? "" : ", ") + "{\"round\": " + std::to_string(c.round) +
           ", \"date\": \"" + isoDate(c.date) + "\", \"course\": " + jsonString(utf8(c.course)) +
           ", \"tee\": " + jsonString(utf8(c.tee)) +
           ", \"adjustedGross\": " + std::to_string(c.adjustedGross) +
           ", \"rating\": " + jsonTenths(c.rating) + ", \"slope\": " + std::to_string(c.slope) +
           ", \"differential\": " + jsonTenths(c.differential) +
           ", \"used\": " + (c.used ? "true" : "false") +
           ", \"exceptional\": " + std::to_string(c.exceptional / 10) +
           ", \"indexAfter\": " + jsonTenths(c.indexAfter) + "}";
  }
  out += "], \"notCounted\": [";
  for (size_t i = 0; i < r.notCounted.size(); ++i) {
    const NotCountedRound& n = r.notCounted[i];
    out += std::string(i == 0 ? "" : ", ") + "{\"round\": " + std::to_string(n.round) +
           ", \"reason\": " + jsonString(utf8(notCountedText(n))) + "}";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
}

void printText(const PlayerRecord& player, const HandicapRecord& r) {
  std::printf("%s (player %u)\n", printable(utf8(listName(player))).c_str(), player.id);
  std::printf("Handicap Index: %s", r.index ? shownTenths(*r.index).c_str() : "none yet");
  // The cap is named only beside a low index, while the JSON always carries both fields.
  if (r.lowIndex) {
    std::printf("   Low Handicap Index: %s", shownTenths(*r.lowIndex).c_str());
    if (r.capped != IndexCap::none) std::printf(", %s cap", capName(r.capped));
  }
  std::printf("\nCounted rounds: %zu\n", r.rounds.size());
  if (!r.rounds.empty()) {
    // The heading uses the same widths as the rows below, so a change to one needs the other.
    // printf measures widths in bytes, which UTF-8 names would upset, so course and tee go through
    // padded instead.
    std::printf("\n%5s  %-10s  %s  %s  %4s  %6s  %5s  %5s  %4s  %4s  %5s\n", "Round", "Date",
                padded("Course", 24).c_str(), padded("Tee", 8).c_str(), "AGS", "Rating", "Slope",
                "Diff", "Used", "ESR", "Index");
    for (const CountedRound& c : r.rounds) {
      // The temporary strings behind the c_str() calls live until printf returns, so they must
      // stay inside this one statement. The rating uses jsonTenths because the plus notation
      // belongs to handicap figures.
      std::printf("%5u  %-10s  %s  %s  %4d  %6s  %5d  %5s  %4s  %4s  %5s\n", c.round,
                  isoDate(c.date).c_str(), padded(printable(utf8(c.course)), 24).c_str(),
                  padded(printable(utf8(c.tee)), 8).c_str(), c.adjustedGross,
                  jsonTenths(c.rating).c_str(), c.slope, shownTenths(c.differential).c_str(),
                  c.used ? "*" : "",
                  c.exceptional != 0 ? ("-" + jsonTenths(c.exceptional)).c_str() : "",
                  shownTenths(c.indexAfter).c_str());
    }
  }
  if (!r.notCounted.empty()) {
    std::printf("\nNot counted:\n");
    for (const NotCountedRound& n : r.notCounted)
      std::printf("%5u  %-10s  %s\n", n.round, dateOf(n.date).c_str(),
                  printable(utf8(notCountedText(n))).c_str());
  }
}

}  // namespace

int handicapCommand(const std::string& name, bool json) {
  const std::vector<PlayerRecord> players = playersNamed(name);
  if (players.empty()) {
    fail("no player called " + name);
    return 1;
  }
  // Only a name can get here, since a lookup by id yields one player at most.
  if (players.size() > 1) {
    fail(std::to_string(players.size()) + " players are called " + name + "; name one by its id");
    return 1;
  }
  const HandicapRecord record = handicapRecord(players.front());
  if (json)
    printJson(players.front(), record);
  else
    printText(players.front(), record);
  // The figures have already been printed at this point, so a status of 1 does not mean that
  // standard output is empty.
  if (record.damaged != 0) {
    fail(std::to_string(record.damaged) + " damaged round record(s) were left out");
    return 1;
  }
  return 0;
}

}  // namespace cb::cli
