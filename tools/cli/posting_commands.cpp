/*
 * Turns the words of a post or history command into arguments, loads the round they name with its
 * course, and prints one player's posting figures or one hole's history as text or JSON. The
 * parsers check just the shape of the command; the ranges of round, slot and hole are checked once
 * post() or history() runs, so a bad number gives a message and exit code 1. Both commands start
 * with loadNamedRound() and refuse bad input before they print, so a refused command leaves
 * standard output empty.
 */
#include "posting_commands.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "cli_text.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "stats/hole_history.h"
#include "stats/posting.h"
#include "store/store.h"
#include "stored_records.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {
namespace {

using cli::fail;
using cli::isoDate;
using cli::jsonString;
using cli::printable;

struct PostArgs {
  std::string round, slot;
  std::optional<EscMethod> method;
};

struct HistoryArgs {
  std::string round, hole;
};

// post ROUND SLOT [--esc METHOD], the option anywhere after the command word.
std::optional<PostArgs> postArgs(const std::vector<std::string>& words) {
  if (words.empty() || words[0] != "post") return std::nullopt;
  PostArgs args;
  std::vector<std::string> positional;
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--esc") {
      // A second --esc is refused, and so is one with no word after it; the bounds test has to
      // come before words[++i] reads that word.
      if (args.method || i + 1 >= words.size()) return std::nullopt;
      // Stepping i here consumes the method's name, so it is not taken for a positional: in post
      // 12 --esc whs 0 the positionals are 12 and 0.
      args.method = escMethodNamed(words[++i]);
      if (!args.method) return std::nullopt;
    } else if (words[i].rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      positional.push_back(words[i]);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  args.round = positional[0];
  args.slot = positional[1];
  return args;
}

std::optional<HistoryArgs> historyArgs(const std::vector<std::string>& words) {
  if (words.size() != 3 || words[0] != "history") return std::nullopt;
  if (words[1].rfind("--", 0) == 0 || words[2].rfind("--", 0) == 0) return std::nullopt;
  return HistoryArgs{words[1], words[2]};
}

// A whole number of at most `digits` digits, nothing else.
std::optional<int> wholeNumber(const std::string& text, size_t digits) {
  // The length cap keeps the sum inside an int: five digits reach at most 99999. Leading zeros
  // count towards it, so with a cap of 2 the text 07 gives 7 and 007 is refused.
  if (text.empty() || text.size() > digits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string jsonText(const std::u16string& text) {
  return text.empty() ? "null" : jsonString(wideToUtf8(text));
}

std::string jsonDate(uint32_t seconds) {
  return seconds == 0 ? "null" : "\"" + isoDate(seconds) + "\"";
}

// At most ten significant digits and no trailing zeros, so 4.5 stays 4.5 and 4.0 becomes 4; the
// longest such text fits within the 32 bytes.
std::string jsonNumber(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

// The dereferenced value is a plain double, so the inner call picks the overload above and does
// not come back here.
std::string jsonNumber(std::optional<double> value) { return value ? jsonNumber(*value) : "null"; }

// Text for the text output; JSON takes wideToUtf8 and escapes.
std::string utf8(const std::u16string& text) { return printable(wideToUtf8(text)); }

// The round the command names, with its course; false (having said why) when either cannot be
// used, as the screens never open for such a round.
bool loadNamedRound(const std::string& text, RoundRecord& round, CourseRecord& course) {
  // The digit cap only bounds the parse; zero and ids above kLargestRecordId are refused on the
  // next line, before the store is read.
  std::optional<int> id = wholeNumber(text, 5);
  if (!id || *id == 0 || *id > static_cast<int>(kLargestRecordId)) {
    fail("not a round id: " + text);
    return false;
  }
  switch (cli::readRound(uint32_t(*id), round)) {
    case cli::Found::absent:
      fail("no round with id " + text);
      return false;
    case cli::Found::damaged:
      fail(cli::damagedText("round", uint32_t(*id)));
      return false;
    case cli::Found::ok:
      break;
  }
  switch (cli::readCourseOf(round, course)) {
    case cli::Found::damaged:
      return false;
    case cli::Found::absent:
      fail("the course of round " + text + " cannot be read");
      return false;
    case cli::Found::ok:
      break;
  }
  return cli::playersReadable(round);
}

int post(const PostArgs& args, bool json) {
  RoundRecord round{};
  CourseRecord course{};
  if (!loadNamedRound(args.round, round, course)) return 1;
  // One digit is let through, so 5 to 9 parse and are stopped by kSlotCount; the check must come
  // before round.slots[*slot] is read.
  std::optional<int> slot = wholeNumber(args.slot, 1);
  if (!slot || *slot >= kSlotCount) {
    fail("not a slot (0 to 4): " + args.slot);
    return 1;
  }
  if (round.slots[*slot].playerId == 0) {
    fail("slot " + args.slot + " of round " + args.round + " is empty");
    return 1;
  }
  // value_or() evaluates its argument either way, so the stored method is read even when --esc
  // overrides it.
  const EscMethod method = args.method.value_or(storedEscMethod());
  std::optional<PostingFigures> f = postingFigures(round, course, *slot, method);
  if (!f) {
    fail("the player in slot " + args.slot + " of round " + args.round + " cannot be read");
    return 1;
  }
  const std::string methodName = wideToUtf8(escMethodName(method));
  if (json) {
    // Built whole and written with one call. An empty rating, a date of zero and a slope of zero
    // come out as null, so a reader can tell them from real figures.
    std::string out =
        "{\"round\": " + std::to_string(round.id) + ", \"slot\": " + std::to_string(*slot) +
        ", \"date\": " + jsonDate(f->date) + ", \"course\": " + jsonString(wideToUtf8(f->course)) +
        ", \"rating\": " + jsonText(f->ratingText) +
        ", \"slope\": " + (f->slope != 0 ? std::to_string(f->slope) : "null") +
        ", \"handicap\": " + jsonString(wideToUtf8(f->handicapText)) +
        ", \"courseHandicap\": " + std::to_string(f->courseHandicap) +
        ", \"method\": " + jsonString(methodName) + ", \"gross\": " + std::to_string(f->gross) +
        ", \"adjusted\": " + std::to_string(f->adjusted) + "}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
  }
  std::printf("Round %u, slot %d: %s\n", round.id, *slot,
              utf8(fullScorecardName(round.slots[*slot].playerId, *slot)).c_str());
  std::printf("Date:            %s\n", f->date != 0 ? isoDate(f->date).c_str() : "");
  std::printf("Course:          %s\n", utf8(f->course).c_str());
  std::printf("Rating:          %s\n", utf8(f->ratingText).c_str());
  std::printf("Slope:           %s\n", utf8(f->slopeText).c_str());
  std::printf("Handicap:        %s\n", utf8(f->handicapText).c_str());
  std::printf("ESC method:      %s\n", methodName.c_str());
  std::printf("Gross score:     %d\n", f->gross);
  std::printf("Adjusted score:  %d\n", f->adjusted);
  return 0;
}

int history(const HistoryArgs& args, bool json) {
  RoundRecord round{};
  CourseRecord course{};
  if (!loadNamedRound(args.round, round, course)) return 1;
  std::optional<int> hole = wholeNumber(args.hole, 2);
  if (!hole || *hole < 1 || *hole > kHoleCount) {
    fail("not a hole (1 to 18): " + args.hole);
    return 1;
  }
  if (round.slots[0].playerId == 0) {
    fail("slot 0 of round " + args.round + " is empty");
    return 1;
  }
  // Holes are numbered from 1 on the command line and from 0 in the key, so hole 18 is asked for
  // as 17.
  const HoleHistory h = holeHistory(holeHistoryKey(round, course, *hole - 1), timeNow());
  const auto rows = h.rows();
  if (json) {
    std::string out =
        "{\"hole\": " + std::to_string(*hole) + ", \"par\": " + std::to_string(h.par) +
        ", \"rounds\": " + std::to_string(h.rounds) + ", \"best\": " + std::to_string(h.best) +
        ", \"worst\": " + std::to_string(h.worst) + ", \"average\": " + jsonNumber(h.average()) +
        ", \"avePutts\": " + jsonNumber(h.averagePutts()) +
        ", \"avePuttsGir\": " + jsonNumber(h.averageGirPutts()) + ", \"rows\": [";
    for (size_t i = 0; i < rows.size(); ++i) {
      out += (i == 0 ? "" : ", ") + std::string("{\"label\": ") +
             jsonString(wideToUtf8(loadText(rows[i].label))) +
             ", \"count\": " + std::to_string(rows[i].count) +
             ", \"outOf\": " + std::to_string(rows[i].outOf) + "}";
    }
    out += "], \"scores\": [";
    for (size_t i = 0; i < h.plays.size(); ++i)
      out += (i == 0 ? "" : ", ") + std::to_string(h.plays[i].score);
    out += "], \"firstDate\": " + jsonDate(h.firstDate()) +
           ", \"lastDate\": " + jsonDate(h.lastDate()) + "}\n";
    std::fputs(out.c_str(), stdout);
  } else {
    std::printf("Hole %d (par %d): %s at %s\n", *hole, h.par,
                utf8(fullScorecardName(round.slots[0].playerId, 0)).c_str(),
                utf8(toWide(course.name, sizeof course.name)).c_str());
    std::printf("Rounds: %d  Best: %d  Ave: %s  Worst: %d\n", h.rounds, h.best,
                utf8(holeAverageText(h)).c_str(), h.worst);
    std::printf("Ave Putts: %s  Ave Putts, GIR: %s\n", utf8(holePuttsText(h)).c_str(),
                utf8(holeGirPuttsText(h)).c_str());
    for (const HoleHistoryRow& row : rows) {
      std::printf("%-16s", utf8(loadText(row.label)).c_str());
      if (rowShowsFigures(row))
        std::printf(" %4d of %-4d %3d%%", row.count, row.outOf, rowPercent(row));
      std::printf("\n");
    }
    std::printf("Scores:");
    for (const HolePlay& p : h.plays) std::printf(" %d", p.score);
    std::printf("\n");
    // With no rounds there are no dates to show, so the line is dropped; the JSON form leaves that
    // case to jsonDate().
    if (h.rounds != 0)
      std::printf("From %s to %s\n", isoDate(h.firstDate()).c_str(), isoDate(h.lastDate()).c_str());
  }
  // Reached after the figures are printed: damaged records do not hold back the output, but exit
  // code 1 tells a script that the history is incomplete.
  if (h.damaged != 0) {
    fail(std::to_string(h.damaged) + " damaged round record(s) were left out");
    return 1;
  }
  return 0;
}

}  // namespace

bool isPostingCommand(const std::vector<std::string>& words) {
  return postArgs(words).has_value() || historyArgs(words).has_value();
}

int runPostingCommand(const std::vector<std::string>& words, bool json) {
  loadDecimalSeparator();  // the figures in tenths read as the screens show them
  // postArgs() demands post as the first word and historyArgs() demands history, so at most one
  // parse succeeds. When neither does the result is 2, which a prior isPostingCommand() test rules
  // out.
  if (std::optional<PostArgs> args = postArgs(words)) return post(*args, json);
  if (std::optional<HistoryArgs> args = historyArgs(words)) return history(*args, json);
  return 2;
}

}  // namespace cb
