// The string table: every numbered text the program shows, exactly as worded.
#include "text/strings.h"

#include <algorithm>
#include <iterator>

namespace cb {
namespace {

// One row of the table: the number the rest of the program asks by, and the wording it gets back.
// It stays an aggregate of an int and a pointer so that the whole table can be a constexpr array
// built from plain {number, text} braces, with nothing to construct at start-up and nothing to
// free. The order of the two fields matters, because the rows fill them by position.
struct Entry {
  // The search key, ascending from row to row, with gaps allowed: 7007 is followed by 7009. The
  // wording is no substitute for it, since several numbers share one text, such as 1313 and 7038,
  // both "Done", so changing one row leaves its twin as it was.
  int number;
  // Points at a string literal, which lives as long as the program, so callers may keep the
  // pointer and must not free it. Placeholders are stored unfilled, and formatText takes its
  // arguments in order. Moving a "%d" or "%s" within a text therefore changes which argument lands
  // there: 7276 expects the note's length, then the limit, then the excess. No row may hold a null
  // pointer here, because stringText uses null to mean that the number is missing.
  const char16_t* text;
};

// Sorted by number.
constexpr Entry kStrings[] = {
    {1005, u"New Round"},
    {1230, u"Version %s"},
    {1293, u"Back"},
    {1294, u"Next"},
    {1313, u"Done"},
    {1406, u"%s's Clubs"},
    {7005, u"Back 9"},
    {7006,
     u"Bingo-bango-bongo points have not been scored correctly:\n\n%d Bingo\n%d Bango\n%d "
     u"Bongo\n\nContinue to next hole anyway?"},
    {7007, u"Bogey"},
    {7009,
     u"Players cannot be erased when they included in a wager.\n\nRemove this player from the "
     u"wager in the games screen and try again."},
    {7014,
     u"Chip shots must be less than 51. Shots greater than 50 must be tracked as approach shots."},
    {7015,
     u"Chip shots must be less than 51. Shots greater than 50 must be tracked as approach shots. "
     u"Manually edit distance?"},
    {7016, u"Player %d"},
    {7017, u"Close"},
    {7018, u"Points"},
    {7019, u"Would you like to adjust this players handicap in all the games being playing?"},
    {7020, u"Really delete course?"},
    {7022, u"%s\n\nReally delete this game?"},
    {7023, u"%d\n\nThis handicap value looks wrong, really use it?"},
    {7024, u"Really delete player?"},
    {7025, u"Really delete round?"},
    {7027, u"Error downloading course."},
    {7028, u"%s\n\nCould not save golf course."},
    {7029, u"%s\n\nSuccessfully downloaded."},
    {7030, u"%s\n\nSuccessfully downloaded.\nThis course was a duplicate and has been renamed."},
    {7031,
     u"Enter detailed tee information by pressing the Menu button and selecting the tee.\n\nDo "
     u"you want to continue editing this course?"},
    {7032,
     u"A course name and at least one tee name is required, other fields are optional.\r\n\r\nDo "
     u"you want to continue editing this course?"},
    {7033, u"Course Notes"},
    {7034, u"Date"},
    {7036, u"Handicap difference"},
    {7038, u"Done"},
    {7039, u"Double"},
    {7041, u"Holes %d and %d now have the same handicap value for %s tees."},
    {7043, u"Even"},
    {7044,
     u"Cannot open Caddiebrain database.\n\nThis may be the result of insufficient memory on your "
     u"computer."},
    {7045,
     u"Could not make an infrared connection. Please start Caddiebrain on the other handheld "
     u"computer and use the \"Receive...\" command."},
    {7046,
     u"An error has occurred while receiving data. Please align the infrared ports and try again. "
     u"(Network error %d)."},
    {7047,
     u"The data was not received without interruption, align the infrared ports and try again."},
    {7048,
     u"An error has occured while sending data. Please align the infrared ports and try again. "
     u"(Network error %d)."},
    {7049,
     u"Unable to establish an infrared connection while mobile device is connected to the "
     u"desktop."},
    {7050, u"Sorry, you are trying to receive data from a newer version of Caddiebrain."},
    {7056, u"Front 9"},
    {7057, u"Full handicaps"},
    {7058, u"Game"},
    {7059, u"  Press: %d-%d"},
    {7060, u"Partners:"},
    {7061, u"Points:"},
    {7062, u"A maximum of %d games can be played per round."},
    {7063, u"Please select 2 players from each column of checkboxes to play this team game."},
    {7064, u"Please select %d players to play this game."},
    {7065, u"Please enter a wager (0 is OK)."},
    {7066, u"Golf course"},
    {7068, u"100 marker"},
    {7069, u"150 marker"},
    {7070, u"200 marker"},
    {7071, u"Back of Green"},
    {7074, u"Center of Green"},
    {7076, u"Front of Green"},
    {7079, u"Object 1"},
    {7080, u"Object 2"},
    {7081, u"Object 3"},
    {7083, u"GPS data is not being received for the current device setup."},
    {7084, u"Please use the setup button to configure a device."},
    {7086, u"Hole %d GPS"},
    {7091, u"Hole %d"},
    {7094, u"Hole %d Notes"},
    {7096, u"Established infrared connection."},
    {7098, u"%s\n\nGolf course received."},
    {7099, u"%s\n\nPlayer received."},
    {7100, u"%s %s\n\nRound  received."},
    {7103, u"Lost"},
    {7111, u"Meters"},
    {7112, u"n/a"},
    {7113, u"<New Player>"},
    {7116, u"Only one player may have the longest drive.\n\nContinue to next hole anyway?"},
    {7117, u"No handicaps"},
    {7120, u"You may be scoring the wrong hole. There is no score entered for the previous hole."},
    {7121,
     u"A Course Handicap cannot be calculated from a USGA Handicap Index for %s.\n\nThere is no %s "
     u"Slope Rating entered for the tees being played."},
    {7123, u"Not enough memory to complete this action."},
    {7125, u"Players   "},
    {7126, u"Player %d"},
    {7127, u"Player Notes"},
    {7128, u"1 down called press"},
    {7129, u"2 down called press"},
    {7130, u"1 down auto-press"},
    {7131, u"2 down auto-press"},
    {7132, u"Press %s game starting on hole number %d?"},
    {7133, u"No presses"},
    {7137, u"Round Notes"},
    {7147, u"men's"},
    {7148, u"women's"},
    {7149, u"A scorecard name is required, other fields are optional."},
    {7161, u"team"},
    {7174, u"It appears there are too many putts for player %d.\n\nDo you wish to correct it?"},
    {7175, u"points"},
    {7177, u"Points awarded on each hole"},
    {7178, u"Total points wins"},
    {7179, u"Total points wins differences"},
    {7181, u"Handicap values"},
    {7182, u"Birdie doubles points"},
    {7183, u"No birdie incentive"},
    {7184, u"Birdie reverses loser's points"},
    {7185, u"Wager"},
    {7186, u"Cannot delete a course that has a round scored on it."},
    {7189, u"Won"},
    {7190, u"Yards"},
    {7192, u"Player"},
    {7201, u"Skins"},
    {7202, u"Skins, low total"},
    {7203, u"Skins, low ball"},
    {7204, u"Stroke"},
    {7205, u"Stroke, differential"},
    {7206, u"Nassau"},
    {7207, u"Nassau, low total"},
    {7208, u"Nassau, low ball"},
    {7209, u"Nassau, high ball"},
    {7210, u"Nassau, low ball/total"},
    {7211, u"Nassau, low/high ball"},
    {7212, u"Greenies"},
    {7213, u"Nicklauses"},
    {7214, u"Bingo-bango-bongo"},
    {7215, u"Stableford"},
    {7216, u"British Stableford"},
    {7217, u"Sandies"},
    {7218, u"Birdies"},
    {7219, u"Eagles"},
    {7220, u"Birdies"},
    {7221, u"Greenies"},
    {7222, u"Nines"},
    {7223, u"Wolf 3some"},
    {7224, u"Wolf"},
    {7225, u"Custom"},
    {7226, u"Vegas"},
    {7227, u"Skins validate"},
    {7228, u"Better Ball"},
    {7229, u"Out/In/18"},
    {7230, u"British Stableford"},
    {7231, u"Match"},
    {7232, u"Four Ball"},
    {7233, u"Twelves"},
    {7234, u"Chip ins"},
    {7235, u"Eagles"},
    {7236, u"Sandies"},
    {7237, u"Chip ins"},
    {7238, u"Not configured"},
    {7239, u"Done in 9"},
    {7240, u"Start Timer"},
    {7241, u"Press"},
    {7242, u"Record 100 marker"},
    {7243, u"Record 150 marker"},
    {7244, u"Record 200 marker"},
    {7245, u"Record Front of green"},
    {7246, u"Record Center of green"},
    {7247, u"Record Back of green"},
    {7250, u"A wager cannot be more than %s."},
    {7270, u"Classic"},
    {7271, u"WHS"},
    {7272,
     u"No WHS Course Handicap for %s: there is no %s Course Rating, Slope Rating or par entered "
     u"for the tees being played.\n\nThe classic course handicap is used."},
    {7275,
     u"This desktop offers no way to keep the screen and the computer awake: neither a screen "
     u"saver nor the login manager answers. The device cannot be kept powered on here."},
    {7276,
     u"This note is too long to keep: it has %d characters and a note can hold %d.\n\nPlease "
     u"shorten it by %d characters."},
    {7277, u"The location service is not available"},
    {7280, u"not finished"},
    {7281, u"only %d holes scored (%d needed)"},
    {7282, u"no %s Course Rating and Slope Rating for the tee"},
    {7283, u"the tee has no par for every hole"},
    {7284, u"the course cannot be read"},
    {7285, u"never started"},
    {7286, u"the round record is damaged"},
    {7287, u"Handicap Index:"},
    {7288, u"%d rounds count"},
    {7289, u"Low %s, soft cap"},
    {7290, u"Low %s, hard cap"},
    {7291, u"none yet"},
    {7292, u"Index from rounds: %s"},
    {7295,
     u"The course of this round (course %d) is damaged: its pars, strokes and tees cannot be "
     u"read, so the round cannot be scored.\n\nThe round is kept as it is."},
    {7296, u"This round (round %d) is damaged and cannot be read.\n\nIt is kept as it is."},
    {7297,
     u"The course key in CADDIEBRAIN_COURSE_KEY (or the CourseKey setting) is malformed: it "
     u"takes 32 hex digits or 16 characters.\n\nNo enciphered course can be read until it is "
     u"put right."},
    {7500, u"Birdies-"},
    {7501, u"Pars"},
    {7502, u"Bogeys+"},
    {7503, u"Greens in reg."},
    {7504, u"Fairways hit"},
    {7800, u"Could not access the Caddiebrain web site."},
    {7801, u"No courses were found that match your search criteria."},
    {7802, u"More than 25 courses found."},
    {7803,
     u"Could not save.\n\nThe store cannot be written: the device may be full. What you entered "
     u"is still on the screen."},
};

// Checks the order at compile time, because the binary search in stringText relies on it: in an
// unsorted table it could pass over a row that is there and report it missing. A row 7008 put
// after 7009 stops the build. The comparison is a strict "less than", so two neighbouring rows
// with the same number still pass; stringText would then find only the first of them.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const Entry& a, const Entry& b) { return a.number < b.number; }));

}  // namespace

// Looks the number up by binary search and hands out the table's own pointer, with no copy and no
// filling of placeholders. It reads only constant data, so it can be called at any time, with no
// loading step before it. Any int is accepted: 0, a negative number or one that falls in a gap
// gives null, which a caller has to test before using the result as a string.
const char16_t* stringText(int number) {
  // Finds the first row whose number is not below the one wanted, which is not yet a match. For
  // 7009 it stops at the row 7009; for 7008, which has no row, it stops at 7009 too; for 7900,
  // above the last row 7803, it returns the end. The lambda takes the row first and the plain
  // number second because lower_bound calls it in that order.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), number,
                             [](const Entry& e, int n) { return e.number < n; });
  // The end test must come first, since the end iterator points at no row and may not be read. The
  // equality test then turns away a neighbour: asked for 7008, the search stands on 7009, the
  // numbers differ and the result is null.
  return it != std::end(kStrings) && it->number == number ? it->text : nullptr;
}

// Lists the numbers in use, so that a caller can walk the whole table without seeing its rows.
// Passing each one to stringText gives a text that is not null.
std::vector<int> stringNumbers() {
  // A new vector on each call, owned by the caller, who may sort or change it without touching the
  // table.
  std::vector<int> out;
  // Follows the table's order, so the result is ascending, from 1005 to 7803. Numbers are copied
  // as they stand, so one entered twice in the table would be listed twice.
  for (const Entry& e : kStrings) out.push_back(e.number);
  return out;
}

}  // namespace cb
