// caddiebrain-cli: what golfers take home from the handheld's store. Lists the stored rounds and
// prints one round's results (scores and the money of every side game) as text or JSON, with the
// same figures as the program's result screens; lists, fetches, imports and exports courses.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli_text.h"
#include "course_commands.h"
#include "demo_command.h"
#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "games/round_results.h"
#include "handicap_command.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "posting_commands.h"
#include "program_version.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "report_command.h"
#include "scorecard_commands.h"
#include "store/store.h"
#include "stored_records.h"
#include "text/times.h"

namespace {

using namespace cb;
using cli::fail;
using cli::jsonString;
using cli::padded;
using cli::printable;

// Goes to standard output for --help and to standard error when the command line is not
// understood.
constexpr const char* kUsage =
    "usage: caddiebrain-cli [--data DIR] rounds\n"
    "       caddiebrain-cli [--data DIR] results ROUND_ID [--json]\n"
    "       caddiebrain-cli [--data DIR] scorecard ROUND_ID [--json]\n"
    "       caddiebrain-cli [--data DIR] stats ROUND_ID SLOT [--json]\n"
    "       caddiebrain-cli [--data DIR] post ROUND_ID SLOT [--esc usga|rcga|whs] [--json]\n"
    "       caddiebrain-cli [--data DIR] history ROUND_ID HOLE [--json]\n"
    "       caddiebrain-cli [--data DIR] handicap PLAYER [--json]\n"
    "       caddiebrain-cli [--data DIR] courses list [--json]\n"
    "       caddiebrain-cli [--data DIR] courses search [--name N] [--city C] [--state S]\n"
    "                       [--country CODE] [--json]\n"
    "       caddiebrain-cli [--data DIR] courses download ID\n"
    "       caddiebrain-cli [--data DIR] courses import FILE...\n"
    "       caddiebrain-cli [--data DIR] courses export ID FILE [--enciphered]\n"
    "       caddiebrain-cli [--data DIR] courses import-osm FILE [--course NAME]\n"
    "                       [--unit yards|meters]\n"
    "       caddiebrain-cli [--data DIR] demo\n"
    "       caddiebrain-cli [--data DIR] report [--player NAME] --html FILE\n"
    "       caddiebrain-cli --help | --version\n";

std::string utf8(const std::u16string& text) { return wideToUtf8(text); }

// Seconds since 1900-01-01 as a calendar date; "-" for a round not started.
std::string dateText(uint32_t seconds) { return seconds == 0 ? "-" : cli::isoDate(seconds); }

// A stored round that can be scored, or a message saying why not.
struct LoadedRound {
  RoundRecord round{};
  // Stays zeroed unless a course record is read into it.
  CourseRecord course{};
  // UTF-8, or "Unknown course" when the round's course is no longer stored.
  std::string courseName;
  GameSet set;
};

std::string courseNameOf(const CourseRecord& course) {
  return narrowToUtf8(fieldText(course.name, sizeof course.name));
}

std::string playerName(const RoundRecord& round, int slot) {
  return utf8(scorecardName(round.slots[slot].playerId, slot));
}

// Prints one tab-separated line per readable round: id, date, course and players. Damage is
// reported on standard error and turns the status to 1, but the listing carries on to the last
// round.
int listRounds() {
  int status = 0;
  std::set<std::string> damaged;  // each named once, however many rounds need it
  // The set's insert tells whether the line is new, so a course shared by ten rounds is reported
  // once. The status is set either way.
  auto tell = [&](const std::string& line) {
    if (damaged.insert(line).second) fail(line);
    status = 1;
  };
  for (uint32_t id : CbRecordIds(kRoundDb)) {
    RoundRecord round{};
    // Without a readable round there are no course or player ids to follow, so the round gets an
    // error line and no row.
    if (cli::readRound(id, round) != cli::Found::ok) {
      fail(cli::damagedText("round", id));
      status = 1;
      continue;
    }
    CourseRecord course{};
    bool courseDamaged = false;
    // A course that is merely gone is not an error: the row says "Unknown course" and the status
    // is unchanged. A damaged one gives the same row and is reported as well.
    const bool courseRead = loadCourse(round.courseId, course, &courseDamaged) == 1;
    if (courseDamaged) tell(cli::damagedText("course", round.courseId));
    std::string players;
    for (int s = 0; s < kSlotCount; ++s) {
      const uint32_t playerId = round.slots[s].playerId;
      // A player id of 0 marks an empty slot.
      if (playerId == 0) continue;
      PlayerRecord player{};
      bool playerDamaged = false;
      // The record is loaded only to find damage; the name in the row comes from playerName. A
      // player who is missing but not damaged goes unreported.
      if (loadPlayer(playerId, player, &playerDamaged) != 1 && playerDamaged)
        tell(cli::damagedText("player", playerId));
      if (!players.empty()) players += ", ";
      players += playerName(round, s);
    }
    std::printf("%u\t%s\t%s\t%s\n", id, dateText(round.startTime).c_str(),
                printable(courseRead ? courseNameOf(course) : "Unknown course").c_str(),
                printable(players).c_str());
  }
  return status;
}

// Takes hundredths of the currency unit, the form in which winnings and game money are passed
// around here.
std::string money(int64_t hundredths, const std::u16string& currency) {
  return printable(utf8(moneyTotalText(hundredths, currency)));
}

// Prints a table of the players and then a block for each game in use. All scores and money come
// from the shared scoring functions; this code only lays them out.
void printText(const LoadedRound& r, const std::u16string& currency) {
  const RoundRecord& round = r.round;
  bool stableford = (round.roundFlags & kStablefordFlag) != 0;
  // The final hole is counted from 0, so 17 is printed as "through hole 18". The scoring calls
  // below take it unchanged.
  int final = finalHoleOfRound(round);
  std::printf("Round %u  %s  %s\n\n", round.id, dateText(round.startTime).c_str(),
              printable(r.courseName).c_str());
  // One column serves two kinds of round: it is headed Points under Stableford and Net otherwise,
  // and the rows choose their value by the same flag.
  std::printf("%-8s %5s %6s %6s %6s %14s\n", "Player", "Hcp", "Gross",
              stableford ? "Points" : "Net", "Putts", "Winnings");
  for (int s = 0; s < kSlotCount; ++s) {
    if (round.slots[s].playerId == 0) continue;
    PlayerResult p = playerResult(round, r.course, r.set, s);
    std::printf("%s %5d %6d %6d %6d %14s\n", padded(printable(playerName(round, s)), 8).c_str(),
                p.courseHandicap, p.gross, stableford ? p.points : p.net, p.putts,
                money(p.winnings, currency).c_str());
  }
  int count = gamesInUse(round, r.set);
  if (count == 0) return;
  std::printf("\nGames (through hole %d)\n", final + 1);
  for (int i = 0; i < count; ++i) {
    const GameEntry& game = r.set.entries[static_cast<size_t>(i)];
    std::printf("%d. %s  %s\n", i + 1, printable(utf8(gameDisplayName(round, game))).c_str(),
                printable(utf8(stakeText(game, currency))).c_str());
    for (int s = 0; s < kSlotCount; ++s) {
      // A zero entry means that the golfer in this slot is not in this game, even though the slot
      // may be filled in the round.
      if (game.players[s] == 0) continue;
      Standing st = standing(round, r.course, game, s, final);
      // The cast makes the total match %lld exactly, since printf does not convert its arguments.
      std::printf("   %s total %5lld  standing %7s  %14s\n",
                  padded(printable(playerName(round, s)), 8).c_str(),
                  static_cast<long long>(runningTotal(round, r.course, game, s, final)),
                  utf8(standingText(st, u'e')).c_str(),
                  money(gameMoney(round, r.course, game, s, final), currency).c_str());
    }
  }
}

// Gives the figures raw where the text form formats them: winnings and money are whole hundredths,
// so 1250 means 12.50, and a standing is its units and divisor as a pair. Net and points are both
// written, whichever the round is played by.
void printJson(const LoadedRound& r) {
  const RoundRecord& round = r.round;
  int final = finalHoleOfRound(round);
  std::string out =
      "{\"round\": " + std::to_string(round.id) + ", \"course\": " + jsonString(r.courseName) +
      ", \"stableford\": " + ((round.roundFlags & kStablefordFlag) != 0 ? "true" : "false") +
      ", \"players\": [";
  // Empty slots are skipped, so the slot number cannot decide where a comma goes. With players in
  // slots 1 and 3 only, the comma has to come before slot 3.
  bool first = true;
  for (int s = 0; s < kSlotCount; ++s) {
    if (round.slots[s].playerId == 0) continue;
    PlayerResult p = playerResult(round, r.course, r.set, s);
    out += first ? "" : ", ";
    first = false;
    out += "{\"slot\": " + std::to_string(s) + ", \"name\": " + jsonString(playerName(round, s)) +
           ", \"courseHandicap\": " + std::to_string(p.courseHandicap) +
           ", \"gross\": " + std::to_string(p.gross) + ", \"net\": " + std::to_string(p.net) +
           ", \"points\": " + std::to_string(p.points) + ", \"putts\": " + std::to_string(p.putts) +
           ", \"winnings\": " + std::to_string(p.winnings) + "}";
  }
  out += "], \"games\": [";
  int count = gamesInUse(round, r.set);
  for (int i = 0; i < count; ++i) {
    const GameEntry& game = r.set.entries[static_cast<size_t>(i)];
    // No game is skipped in this loop, so the index alone settles the comma.
    out += i == 0 ? "" : ", ";
    // The index counts from 0 here, while the text form and the error messages number games from
    // 1.
    out += "{\"index\": " + std::to_string(i) + ", \"type\": " + std::to_string(game.type) +
           ", \"name\": " + jsonString(utf8(gameDisplayName(round, game))) +
           ", \"stake\": " + std::to_string(listedStake(game)) + ", \"players\": [";
    // Starts afresh for each game, because each has its own players array.
    bool firstPlayer = true;
    for (int s = 0; s < kSlotCount; ++s) {
      if (game.players[s] == 0) continue;
      Standing st = standing(round, r.course, game, s, final);
      out += firstPlayer ? "" : ", ";
      firstPlayer = false;
      out += "{\"slot\": " + std::to_string(s) +
             ", \"total\": " + std::to_string(runningTotal(round, r.course, game, s, final)) +
             ", \"standing\": [" + std::to_string(st.units) + ", " + std::to_string(st.divisor) +
             "], \"money\": " + std::to_string(gameMoney(round, r.course, game, s, final)) + "}";
    }
    out += "]}";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
}

// Accepts decimal digits only, so signs, spaces and trailing letters are refused. Leading zeros
// are allowed within the five characters: "007" gives 7.
std::optional<uint32_t> parseId(const char* text) {
  // Five digits reach 99999 at most, so the sum below cannot overflow 32 bits.
  if (text == nullptr || *text == 0 || std::strlen(text) > 5) return std::nullopt;
  uint32_t value = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(*p - '0');
  }
  // Zero is the empty value in id fields, so it can never name a record.
  if (value == 0 || value > kLargestRecordId) return std::nullopt;
  return value;
}

// Checks the round, its course, its players and its games before printing anything, so a failure
// leaves standard output empty. Returns 2 for a word that is no id and 1 for data that is absent
// or cannot be read.
int showResults(const char* idText, bool json) {
  std::optional<uint32_t> id = parseId(idText);
  if (!id) {
    fail(std::string("not a round id: ") + idText);
    return 2;
  }
  LoadedRound r;
  switch (cli::readRound(*id, r.round)) {
    case cli::Found::absent:
      fail("no round with id " + std::to_string(*id));
      return 1;
    case cli::Found::damaged:
      fail(cli::damagedText("round", *id));
      return 1;
    case cli::Found::ok:
      break;
  }
  // A round whose course is gone still has its scores; one whose course is damaged would get
  // par 0 and no tee, and money worked out from those.
  switch (cli::readCourseOf(r.round, r.course)) {
    case cli::Found::damaged:
      return 1;
    case cli::Found::absent:
      r.courseName = "Unknown course";
      break;
    case cli::Found::ok:
      r.courseName = courseNameOf(r.course);
      break;
  }
  // Handicaps and money depend on the players too, so one unreadable player stops the whole result
  // rather than just that golfer's row.
  if (!cli::playersReadable(r.round)) return 1;
  if (loadGameSet(r.round, r.set) != 1) {
    fail("the games of round " + std::to_string(*id) + " cannot be read");
    return 1;
  }
  int count = gamesInUse(r.round, r.set);
  // Only the games in use are checked, the same range that the printers walk. It must come before
  // them, because they hand these entries to the scoring functions unexamined.
  for (int i = 0; i < count; ++i) {
    if (!gameEntryUsable(r.set.entries[static_cast<size_t>(i)])) {
      fail("game " + std::to_string(i + 1) + " of round " + std::to_string(*id) + " is damaged");
      return 1;
    }
  }
  if (json) {
    printJson(r);
  } else {
    printText(r, currencySymbol());
  }
  return 0;
}

}  // namespace

// Separates the general options from the words, matches the words to a command, and only then
// touches the store. The status is 0 when done, 1 when the work failed and 2 when the command line
// is wrong.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string folder;
  bool json = false;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    // The general options may stand anywhere, before or after the command. --data takes the next
    // argument whatever it looks like, and the last one given wins.
    if (args[i] == "--data") {
      if (i + 1 >= args.size()) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      folder = args[++i];
    } else if (args[i] == "--json") {
      // Only noted here. Commands without a JSON form refuse it below, and the others receive it
      // as a flag.
      json = true;
    } else if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (args[i] == "--version") {
      std::puts("caddiebrain-cli " CB_VERSION);
      return 0;
    } else {
      // Options not known here are kept as words, in order, for the command they belong to, such
      // as --player for report.
      words.push_back(args[i]);
    }
  }
  // The list of rounds has no JSON form, so "rounds --json" matches nothing and ends in the usage
  // text.
  bool rounds = words.size() == 1 && words[0] == "rounds" && !json;
  bool results = words.size() == 2 && words[0] == "results";
  bool scorecard = words.size() == 2 && words[0] == "scorecard";
  bool stats = words.size() == 3 && words[0] == "stats";
  bool posting = isPostingCommand(words);
  const bool handicap = words.size() == 2 && words[0] == "handicap";
  // Shared by the courses parser and the report check below. It is printed only when no command is
  // recognised.
  std::string problem;
  std::optional<cli::CoursesCommand> courses = cli::parseCoursesCommand(words, json, &problem);
  const bool demo = words.size() == 1 && words[0] == "demo" && !json;
  // report [--player NAME] --html FILE, the two options in either order.
  std::optional<std::pair<std::string, std::string>> report;  // player, file
  if (!words.empty() && words[0] == "report" && !json) {
    std::string player, file;
    bool ok = true;
    // Walks the words after "report" in pairs of option and value. For "report --html out.html
    // --player Ann", i = 1 sets the file and i = 3 the player. A missing or empty value, an
    // unknown option or a repeated one ends the walk with ok false.
    for (size_t i = 1; ok && i < words.size(); i += 2) {
      ok = i + 1 < words.size() && !words[i + 1].empty();
      if (ok && words[i] == "--player" && player.empty())
        player = words[i + 1];
      else if (ok && words[i] == "--html" && file.empty())
        file = words[i + 1];
      else
        ok = false;
    }
    // The file is required and the player is not: without --player an empty name is passed on to
    // reportCommand.
    if (ok && !file.empty())
      report = std::make_pair(player, file);
    else
      problem = "report needs --html FILE";
  }
  if (!rounds && !results && !scorecard && !stats && !posting && !handicap && !courses && !demo &&
      !report) {
    // The specific complaint comes first, so that it stands above the long usage text.
    if (!problem.empty()) fail(problem);
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Has to come before any command opens the store. An empty folder leaves the default in place.
  if (!folder.empty()) setDataFolder(folder);
  // Courses and demo are handled before access is set to read-only, because both can write. They
  // open the store themselves, so each returns from its own branch.
  if (courses) {
    // The course commands open the store each as it needs: some of them write.
    int status = cli::runCoursesCommand(*courses);
    closeStoreConnection();
    return status;
  }
  if (demo) {
    const int status = cli::demoCommand();
    closeStoreConnection();
    return status;
  }
  // Reading never creates, converts or marks anything: a missing store, or a file that is not
  // ours, is named and left exactly as it is.
  setStoreAccess(StoreAccess::readOnly);
  // Stands when the store does not open; otherwise the command's own status replaces it.
  int status = 1;
  if (CbOpenGolfDatabases(nullptr) == 1) {
    // The usage check has let through at least one command, and courses and demo have already
    // returned, so results is what remains for the last branch. A new command needs its own branch
    // before that one.
    status = report      ? cli::reportCommand(report->first, report->second)
             : rounds    ? listRounds()
             : scorecard ? cli::scorecardCommand(words[1], json)
             : stats     ? cli::statsCommand(words[1], words[2], json)
             : posting   ? runPostingCommand(words, json)
             : handicap  ? cli::handicapCommand(words[1], json)
                         : showResults(words[1].c_str(), json);
  } else {
    // The store may give no reason for failing to open; the general message with its path is used
    // then.
    std::string why = storeProblemText();
    fail(why.empty() ? "the store at " + storeFilePath() + " is incomplete" : why);
  }
  // Reached whether or not the store opened, so no command above may return from main directly.
  // The databases are closed before the connection.
  CbCloseGolfDatabases();
  closeStoreConnection();
  return status;
}
