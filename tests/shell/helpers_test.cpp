// The shell's texts, numbers, times, keypad and command line, without a window.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kit/message_box.h"
#include "platform/registry.h"
#include "shell/command_line.h"
#include "store/settings.h"
#include "support/temp_store.h"
#include "text/keypad.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {
namespace {

// A number that is not in the table shows up differently by route: loadText gives an empty text
// for 0 and 9999, while formatString gives a visible error that names the number.
TEST(Strings, NumberedTextsAreFilledOrReportedMissing) {
  EXPECT_EQ(loadText(7123), u"Not enough memory to complete this action.");
  EXPECT_EQ(loadText(0), u"");
  EXPECT_EQ(loadText(9999), u"");
  EXPECT_EQ(formatString(7174, {2}),
            u"It appears there are too many putts for player 2.\n\nDo you wish to correct it?");
  EXPECT_EQ(formatString(7059, {5, 9}), u"  Press: 5-9");
  EXPECT_EQ(formatString(9999), u"ERROR: Cannot load string #9999");
  EXPECT_EQ(formatString(7022, {u"Skins"}), u"Skins\n\nReally delete this game?");
  // One call covers zero padding (7 becomes 07), the literal percent sign, left alignment to four
  // places (ab and two spaces) and right alignment to three (a space and 42).
  EXPECT_EQ(formatText(u"%02d:%02d %s%% %-4s|%3d", {7, 5, u"x", u"ab", 42}), u"07:05 x% ab  | 42");
  EXPECT_EQ(formatText(u"%d and %s", {}), u"0 and ");  // missing arguments
}

// The numbers in the arguments of a call to fn, with its parentheses balanced.
std::vector<int> numbersInCalls(const std::string& text, const std::string& fn) {
  // Word boundaries keep the match to a whole number from 1000 to 9999, so digits inside a longer
  // number or a name such as k7123 are passed over.
  static const std::regex number(R"(\b[1-9][0-9]{3}\b)");
  std::vector<int> out;
  // The search goes on from one character past the last find, not from the end of the call, so a
  // call nested in another's arguments is found too. A number met twice does no harm, as the
  // caller gathers them in a set.
  for (size_t at = text.find(fn + "("); at != std::string::npos; at = text.find(fn + "(", at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
      continue;  // another function whose name ends the same
    // Counting starts just past the opening parenthesis at depth 1. In loadText(f(1), 7123) the
    // depth runs 1, 2, 1, 0, so the inner call does not end the arguments early. The end of the
    // text stops a call that never closes.
    size_t end = at + fn.size() + 1;
    for (int depth = 1; end < text.size() && depth > 0; ++end)
      depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
    const std::string args = text.substr(at, end - at);
    for (std::sregex_iterator m(args.begin(), args.end(), number), e; m != e; ++m)
      out.push_back(std::stoi(m->str()));
  }
  return out;
}

// Every numbered text the program asks for is in the table: the numbers given to loadText,
// formatString and messageBox anywhere in src/, and the named ones (kText..., kMsg..., k...Text,
// and those of text/text_ids.h).
TEST(Strings, EveryTextTheProgramAsksForIsInTheTable) {
  namespace fs = std::filesystem;
  // The alternatives are non-capturing groups, which leaves the number as group 1, the one read
  // below.
  static const std::regex named(R"(constexpr int k(?:(?:Text|Msg)\w*|\w*Text) = ([0-9]+);)");
  static const std::regex anyName(R"(constexpr int \w+ = ([0-9]+);)");
  std::set<int> asked;
  // Only src/ is walked, so the missing numbers that these tests ask for on purpose, such as 9999,
  // are not gathered.
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(CB_SOURCE_DIR) / "src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* fn : {"loadText", "formatString", "messageBox"})
      for (int n : numbersInCalls(text, fn)) asked.insert(n);
    for (std::sregex_iterator m(text.begin(), text.end(), named), e; m != e; ++m)
      asked.insert(std::stoi((*m)[1].str()));
    // Every name of text/text_ids.h is a text asked for.
    if (entry.path().filename() == "text_ids.h")
      for (std::sregex_iterator m(text.begin(), text.end(), anyName), e; m != e; ++m)
        asked.insert(std::stoi((*m)[1].str()));
  }
  EXPECT_GE(asked.size(), 100u);  // the scan found the program's texts
  // stringText is asked because it gives null for a missing number, where loadText's empty text
  // could not be told from an entry that is empty.
  for (int n : asked) EXPECT_NE(stringText(n), nullptr) << n;
  EXPECT_GE(stringNumbers().size(), 150u);
}

// Wording, spacing and line breaks are the program's own, kept to the letter.
TEST(Strings, TrickyTextsAreExact) {
  // These are the raw table texts, placeholders unfilled. The rows hold what tidying would easily
  // change: spaces at the end of 7125 and the start of 7059, and \r\n in 7032 beside plain \n in
  // 7006 and 7044.
  struct {
    int number;
    const char16_t* text;
  } cases[] = {
      {7125, u"Players   "},
      {7018, u"Points"},
      {7059, u"  Press: %d-%d"},
      {7032,
       u"A course name and at least one tee name is required, other fields are optional.\r\n\r\n"
       u"Do you want to continue editing this course?"},
      {7045,
       u"Could not make an infrared connection. Please start Caddiebrain on the other handheld "
       u"computer and use the \"Receive...\" command."},
      {7048,
       u"An error has occured while sending data. Please align the infrared ports and try again. "
       u"(Network error %d)."},
      {7006,
       u"Bingo-bango-bongo points have not been scored correctly:\n\n%d Bingo\n%d Bango\n%d "
       u"Bongo\n\nContinue to next hole anyway?"},
      {7044,
       u"Cannot open Caddiebrain database.\n\nThis may be the result of insufficient memory on "
       u"your computer."},
      {7184, u"Birdie reverses loser's points"},
      {7229, u"Out/In/18"},
      {7503, u"Greens in reg."},
      {7091, u"Hole %d"},
  };
  for (auto& c : cases) {
    const char16_t* t = stringText(c.number);
    // A missing text ends the test here, since a string cannot be built from null; a wrong wording
    // below only fails its own row.
    ASSERT_NE(t, nullptr) << c.number;
    EXPECT_EQ(std::u16string(t), c.text) << c.number;
  }
}

TEST(MessageBox, GoesToTheHookWithTitleFlagsAndText) {
  MessageBoxCall seen{};
  setMessageBoxHook([&](const MessageBoxCall& c) {
    seen = c;
    return IDNO;
  });
  // The hook's answer comes back as messageBox's own result, and the hook sees the text with the
  // player number already filled in.
  EXPECT_EQ(messageBox(nullptr, MB_YESNO | MB_ICONEXCLAMATION, 7174, {2}), IDNO);
  EXPECT_EQ(seen.title, u"Caddiebrain");
  EXPECT_EQ(seen.flags, MB_YESNO | MB_ICONEXCLAMATION);
  EXPECT_EQ(seen.number, 7174);
  EXPECT_NE(seen.text.find(u"player 2."), std::u16string::npos);
  // The hook holds a reference to the local seen, so it must be gone before the test returns. The
  // next call also needs it gone, to reach the path with no hook.
  setMessageBoxHook(nullptr);
  // Nobody to answer: standard error and the default button.
  EXPECT_EQ(messageBox(nullptr, MB_YESNO | MB_DEFBUTTON2, 7025), IDNO);
}

TEST(Numbers, TenthsAndHandicaps) {
  // The separator is shared by the whole program, so the test sets it first and puts the point
  // back at the end for later tests.
  setDecimalSeparator(u'.');
  struct {
    const char16_t* text;
    int tenths;
  } parse[] = {{u"7", 70},      {u"12", 120}, {u"12.3", 123}, {u"12.", 120},
               {u"12.34", 123}, {u"", 0},     {u"x", 0},      {u"0.5", 5}};
  for (auto& c : parse) EXPECT_EQ(parseTenths(c.text), c.tenths) << std::string(c.text, c.text + 0);
  // A plus handicap is kept as a negative number, so +1.5 is -15 tenths. A typed minus gives a
  // negative as well, and formatting turns -3 back into +3.
  EXPECT_EQ(parseSignedTenths(u"+1.5"), -15);
  EXPECT_EQ(parseSignedTenths(u"-2"), -20);
  // 3276.8 is 32768 tenths, one more than a signed 16-bit number holds, so it wraps to -32768.
  EXPECT_EQ(parseSignedTenths(u"3276.8"), -32768);      // cut to 16 bits
  EXPECT_EQ(parseTenths(u"99999999999.9"), 999999999);  // long junk does not overflow
  EXPECT_EQ(parseSignedWhole(u"+3"), -3);
  // 200 is past the signed byte's 127 and becomes 200 - 256 = -56.
  EXPECT_EQ(parseSignedWhole(u"200"), -56);  // cut to a signed byte
  EXPECT_EQ(formatTenths(124), u"12.4");
  EXPECT_EQ(formatHandicapWhole(-3), u"+3");
  setDecimalSeparator(u',');
  EXPECT_EQ(formatHandicapTenths(-15), u"+1,5");
  EXPECT_EQ(formatHandicapTenths(15), u"1,5");
  EXPECT_EQ(parseTenths(u"12,3"), 123);
  EXPECT_EQ(parseTenths(u"12.3"), 123);  // "." is always understood
  setDecimalSeparator(u'.');
}

TEST(Times, SecondsSince1900LocalTime) {
  // One day after the start of 1900 is 86400, which puts zero at midnight on 1 January 1900.
  EXPECT_EQ(secondsFromSystemTime({1900, 1, 2, 0, 0, 0}), 86400u);
  // A leap day goes to seconds and back, to show that neither direction loses 29 February.
  uint32_t s = secondsFromSystemTime({2024, 2, 29, 13, 45, 10});
  SystemTime t = systemTimeFromSeconds(s);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 13 * 3600 + 45 * 60 + 10);
  // The largest 32-bit time multiplied by ten million needs 64-bit arithmetic throughout.
  EXPECT_EQ(fileTimeFromSeconds(0xFFFFFFFFu), 0xFFFFFFFFull * 10000000ull);  // no wrap
  setClockOverride(86400);
  EXPECT_EQ(timeNow(), 86400u);
  // Zero takes the override off and brings the real clock back; left set, it would freeze the time
  // for later tests.
  setClockOverride(0);
  EXPECT_GT(timeNow(), secondsFromSystemTime({2020, 1, 1, 0, 0, 0}));
  EXPECT_EQ(formatShortDate(secondsFromSystemTime({1958, 10, 14, 0, 0, 0})), u"10/14/58");
}

// The temporary store gives the keypad settings written below a place of their own, empty at the
// start.
class KeypadTest : public test::TempStoreTest {};

TEST_F(KeypadTest, PhoneDigitsGiveTheKeysDigit) {
  loadKeypadTable();
  EXPECT_FALSE(keypadTablePresent());
  EXPECT_EQ(keypadDigit('b'), 'b');  // no table: unchanged
  const char two[] = "61,62,63";     // a, b, c: only the first two are taken
  ASSERT_TRUE(writeSetting(RegRoot::localMachine, kPhoneDigitsKey, "2", kRegSz, two, sizeof two));
  // The codes are hexadecimal: with the stray letters dropped, 0x70 reads as 70, which is p, and
  // 7q1 as 71, which is q.
  const char16_t seven[] = u"0x70, 7q1";  // wide text; "x" and "q" are skipped
  ASSERT_TRUE(
      writeSetting(RegRoot::localMachine, kPhoneDigitsKey, "7", kRegSz, seven, sizeof seven));
  // A value whose name is not a digit carries the same codes as "2", and a and b must still give
  // 2.
  ASSERT_TRUE(
      writeSetting(RegRoot::localMachine, kPhoneDigitsKey, "Other", kRegSz, two, sizeof two));
  // The first load found no settings, so the table is read again now that they are written.
  loadKeypadTable();
  EXPECT_TRUE(keypadTablePresent());
  EXPECT_EQ(keypadDigit('a'), '2');
  EXPECT_EQ(keypadDigit('B'), '2');  // the case-changed lookup
  // c was the third code of its list, so it has no entry and comes back unchanged.
  EXPECT_EQ(keypadDigit('c'), 'c');
  EXPECT_EQ(keypadDigit('p'), '7');
  EXPECT_EQ(keypadDigit('q'), '7');
  EXPECT_EQ(keypadDigit('5'), '5');
}

TEST(CommandLine, FormsInOrder) {
  using F = CommandLine::Form;
  // The arguments are joined with spaces before the form is chosen, so My and Course.gdx make one
  // file name and "-exit now" is no longer the exit command. The ending needs its dot but not its
  // case. The --data option is taken out first, in either spelling, and is bad without a folder.
  struct {
    std::vector<std::string> args;
    F form;
    std::string argument, data;
  } cases[] = {
      {{}, F::normal, "", ""},
      {{"-exit"}, F::exitRunning, "-exit", ""},
      {{"-winsocksync"}, F::desktopSync, "-winsocksync", ""},
      {{".gdx"}, F::courseFile, ".gdx", ""},
      {{"gdx"}, F::normal, "gdx", ""},
      {{"My", "Course.gdx"}, F::courseFile, "My Course.gdx", ""},
      {{"/media/card/OLD COURSE.GDX"}, F::courseFile, "/media/card/OLD COURSE.GDX", ""},
      {{"--show-help"}, F::normal, "", ""},
      {{"-exit", "now"}, F::normal, "-exit now", ""},
      {{"--data", "/d", "-exit"}, F::exitRunning, "-exit", "/d"},
      {{"--data=/e"}, F::normal, "", "/e"},
      {{"--data"}, F::bad, "", ""},
      {{"--version"}, F::version, "", ""},
  };
  for (auto& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.form, c.form) << c.argument;
    // For these two forms only the form itself is checked.
    if (c.form == F::bad || c.form == F::version) continue;
    EXPECT_EQ(line.argument, c.argument);
    EXPECT_EQ(line.dataFolder, c.data);
    // The expected flag is worked out from the arguments: it is set for the row whose sole
    // argument is --show-help, which also leaves the argument text empty.
    EXPECT_EQ(line.showHelp, c.args.size() == 1 && c.args[0] == "--show-help");
  }
}

}  // namespace
}  // namespace cb
