// caddiebrain-cli's course commands run as a process against a real store: the list as text and
// JSON, import that keeps the golfer's files and goes on past one that fails, export whose file
// imports back to the same records, and the command lines it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_store.h"
#include "course_server.h"
#include "courses/course_import.h"
#include "courses/course_text.h"
#include "courses/course_text_writer.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "store/store.h"
#include "support/json_reader.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using CliRun = test::ProgramRun;
using test::runCli;

std::string fixturePath(const std::string& name) {
  return std::string(CB_TEST_DATA_DIR) + "/" + name;
}

// Names of the direct entries, folders included. Directory iteration has no fixed order, so they
// are sorted to let a test compare the whole list.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Courses get into the store in two ways: through the tool with cli(), which is what is under
// test, and directly from this process with importHere and addNamed, which only prepare the
// ground. The base class reopens the store after each cli() call, so the tests can read what the
// tool wrote.
class CourseCliTest : public test::CliStoreTest {
 protected:
  // Gives the tool a file it could change or delete without touching the fixture. The target must
  // not exist yet, because copy_file throws rather than overwrite.
  std::string copy(const std::string& fixture, const std::string& as) {
    const std::string path = files_.file(as);
    std::filesystem::copy_file(fixturePath(fixture), path);
    return path;
  }
  // Reads the fixture itself, not a copy, so the import is told to keep the file: other tests need
  // it.
  uint32_t importHere(const std::string& fixture) {
    Ask quiet;
    return importCourseFile(fixturePath(fixture), quiet, ImportedFile::keep).id;
  }
  // The texts are stored as given, in the one-byte code page (so "\xE2" is one character), and
  // must fit their fields, since strcpy checks nothing. Returns 0 when the store did not take the
  // course; the new course has no GPS record.
  uint32_t addNamed(const char* name, const char* city, const char* state, const char* country) {
    CourseRecord course{};
    std::strcpy(course.name, name);
    std::strcpy(course.city, city);
    std::strcpy(course.state, state);
    std::strcpy(course.country, country);
    return isSaved(addCourse(course)) ? course.id : 0;
  }

  // Apart from the store's own folder, so that listing it shows just what a test or the tool put
  // there.
  test::TempDir files_;
};

// Two files that fail stand between two that import, so the last one shows that the tool went on.
// One failure is enough for status 1, even though two courses were saved.
TEST_F(CourseCliTest, ImportKeepsTheFilesAndGoesOnPastOnesThatFail) {
  const std::string plain = copy("course_lakeside.gdx", "lakeside.gdx");
  const std::string notes = files_.file("notes.gdx");
  test::writeFile(notes, "just some notes\n");
  const std::string missing = files_.file("missing.gdx");
  const std::string enciphered = copy("course_lakeside_enciphered.gdx", "lakeside 2.gdx");

  const CliRun run = cli({"courses", "import", plain, notes, missing, enciphered});
  EXPECT_EQ(run.status, 1);
  const std::vector<uint32_t> ids = CbRecordIds(kCourseDb);
  ASSERT_EQ(ids.size(), 2u);
  // One line per imported course: the id, the name as stored and, when the name was already taken,
  // a third column "renamed". The second file holds the same course, so it becomes "[1]".
  EXPECT_EQ(run.out, std::to_string(ids[0]) + "\tLakeside Golf Club\n" + std::to_string(ids[1]) +
                         "\tLakeside Golf Club[1]\trenamed\n");
  // Failures go to the error stream in the order of the arguments, and the wording tells a file
  // that is no course from one that cannot be read.
  EXPECT_EQ(run.err, "caddiebrain-cli: " + notes + ": Error downloading course.\n" +
                         "caddiebrain-cli: " + missing + ": not a file that can be read\n");
  // Each of the two courses has a GPS record of its own; the duplicate does not share the first
  // one's.
  EXPECT_EQ(CbRecordCount(kGpsDb), 2u);
  EXPECT_EQ(test::readFile(plain), test::readFile(fixturePath("course_lakeside.gdx")));
  EXPECT_EQ(test::readFile(enciphered),
            test::readFile(fixturePath("course_lakeside_enciphered.gdx")));
  EXPECT_EQ(test::readFile(notes), "just some notes\n");
}

TEST_F(CourseCliTest, CourseTheStoreCannotTakeIsNamed) {
  // One id is left: the GPS record would take it and leave none for the course.
  ASSERT_EQ(CbSetUniqueId(kLargestRecordId), 1);
  const std::string plain = copy("course_lakeside.gdx", "lakeside.gdx");
  const CliRun run = cli({"courses", "import", plain});
  EXPECT_EQ(run.status, 1);
  // The file itself is good, so the message can name the course as well as the file. Nothing is
  // printed as imported, no course record stays behind, and the golfer's file is still there to
  // try again.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "caddiebrain-cli: could not save Lakeside Golf Club from " + plain +
                         ": the store refused it\n");
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
  EXPECT_TRUE(std::filesystem::exists(plain));
}

TEST_F(CourseCliTest, ListShowsEveryCourseAsTextAndJson) {
  // An empty store is no error: JSON is still a valid, empty array, and the text form prints
  // nothing at all.
  CliRun empty = cli({"courses", "list", "--json"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "[]\n");
  EXPECT_EQ(cli({"courses", "list"}).out, "");

  const uint32_t lakeside = importHere("course_lakeside.gdx");
  ASSERT_NE(lakeside, 0u);
  // A GPS record without a single point is no GPS to the golfer.
  const uint32_t elan = addNamed("Ch\xE2teau \"\xC9lan\"", "Braselton", "Georgia", "us");
  // Only the id came back from addNamed, so the record is loaded before a GPS record is saved for
  // it.
  CourseRecord course{};
  ASSERT_EQ(loadCourse(elan, course), 1);
  GpsRecord blank{};
  ASSERT_EQ(saveGpsRecord(course, blank), WriteResult::saved);
  // A gpsId that names nothing, and a tab in a name.
  const uint32_t pitch = addNamed("Pitch\tPutt", "", "", "");
  ASSERT_EQ(loadCourse(pitch, course), 1);
  course.gpsId = 999;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);

  // The expected output below lists the courses in the order they were added.
  const std::string a = std::to_string(lakeside), b = std::to_string(elan),
                    c = std::to_string(pitch);
  CliRun json = cli({"courses", "list", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  // Names leave the store's code page as UTF-8: the byte E2 becomes C3 A2, and C9 becomes C3 89.
  // Quotes and the tab are escaped. Of the three courses, only the one with GPS points says true;
  // a blank record and an id that leads nowhere both say false.
  EXPECT_EQ(json.out, "[{\"id\": " + a +
                          ", \"name\": \"Lakeside Golf Club\", \"city\": \"Springfield\", "
                          "\"state\": \"Illinois\", \"country\": \"us\", \"gps\": true}, "
                          "{\"id\": " +
                          b +
                          ", \"name\": \"Ch\xC3\xA2teau \\\"\xC3\x89lan\\\"\", \"city\": "
                          "\"Braselton\", \"state\": \"Georgia\", \"country\": \"us\", "
                          "\"gps\": false}, "
                          "{\"id\": " +
                          c +
                          ", \"name\": \"Pitch\\tPutt\", \"city\": \"\", \"state\": \"\", "
                          "\"country\": \"\", \"gps\": false}]\n");
  CliRun text = cli({"courses", "list"});
  EXPECT_EQ(text.status, 0) << text.err;
  // Here the quotes stay as they are, but the tab inside "Pitch\tPutt" turns into a space, because
  // a tab separates columns. Empty city, state and country still get their tabs, so the last
  // column stays in its place.
  EXPECT_EQ(text.out, a + "\tLakeside Golf Club\tSpringfield\tIllinois\tus\tgps\n" + b +
                          "\tCh\xC3\xA2teau \"\xC3\x89lan\"\tBraselton\tGeorgia\tus\t-\n" + c +
                          "\tPitch Putt\t\t\t\t-\n");
}

TEST_F(CourseCliTest, ExportedFilesImportBackToTheSameRecords) {
  const uint32_t id = importHere("course_lakeside.gdx");
  CourseRecord original{};
  ASSERT_EQ(loadCourse(id, original), 1);
  GpsRecord originalGps{};
  ASSERT_EQ(loadGpsRecord(original, originalGps), 1);

  const std::string plain = files_.file("plain.gdx");
  const std::string enciphered = files_.file("enciphered.gdx");
  test::writeFile(plain, "an older export\n");  // replaced whole
  const CliRun one = cli({"courses", "export", std::to_string(id), plain});
  const CliRun two = cli({"courses", "export", std::to_string(id), enciphered, "--enciphered"});
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(two.status, 0) << two.err;
  // A successful export prints nothing.
  EXPECT_EQ(one.out + two.out, "");
  // Exactly the two files asked for: no temporary file is left beside them.
  EXPECT_EQ(filesIn(files_.path()), (std::vector<std::string>{"enciphered.gdx", "plain.gdx"}));
  // The tool's file must match, byte for byte, what courseText makes in this process from the same
  // records; the enciphered one must be that same text put through encipherCourseText.
  EXPECT_EQ(test::readFile(plain), courseText(original, &originalGps));
  EXPECT_EQ(test::readFile(enciphered),
            encipherCourseText(test::readFile(plain), *courseTextKey()));
  // An ordinary file, as the golfer's other files are.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(enciphered.c_str(), &info), 0);
  // The mask can only be read by setting it, hence the two umask calls above. With a mask of 022
  // the file must be 0644; a temporary file made by mkstemp and simply renamed would stay 0600 and
  // fail here.
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

  // The original is still in the store, so both files meet a name that is taken and come in as
  // "[1]" and "[2]".
  const CliRun back = cli({"courses", "import", plain, enciphered});
  ASSERT_EQ(back.status, 0) << back.err;
  const std::vector<uint32_t> ids = CbRecordIds(kCourseDb);
  ASSERT_EQ(ids.size(), 3u);
  // Starts at 1 because ids[0] is the original course.
  for (size_t i = 1; i < 3; ++i) {
    CourseRecord course{};
    ASSERT_EQ(loadCourse(ids[i], course), 1);
    GpsRecord gps{};
    ASSERT_EQ(loadGpsRecord(course, gps), 1);
    // Checked before the id is overwritten below; afterwards a course that lost its GPS link could
    // not be told apart.
    ASSERT_NE(course.gpsId, 0u);
    EXPECT_EQ(std::string(course.name), "Lakeside Golf Club[" + std::to_string(i) + "]");
    // Apart from the store's ids and the name the duplicate got, the same bytes.
    course.id = original.id;
    course.gpsId = original.gpsId;
    // The whole field is copied, not just the text up to its terminator, because memcmp also
    // compares the bytes behind it.
    std::memcpy(course.name, original.name, sizeof course.name);
    gps.id = originalGps.id;
    EXPECT_EQ(std::memcmp(&course, &original, sizeof course), 0);
    EXPECT_EQ(std::memcmp(&gps, &originalGps, sizeof gps), 0);
  }
}

TEST_F(CourseCliTest, ExportThatCannotBeDoneLeavesNoFile) {
  const uint32_t id = importHere("course_lakeside_no_gps.gdx");
  const std::string folder = files_.file("taken.gdx");
  std::filesystem::create_directory(folder);
  // 4242 is a well-formed id, so it fails when the course is looked up, with status 1, and not as
  // a malformed command line, with status 2. The other two cases have a good course but a target
  // that cannot be written: its folder does not exist, or the target is itself a folder.
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"courses", "export", "4242", files_.file("x.gdx")}, "no course with id 4242"},
      {{"courses", "export", std::to_string(id), files_.file("none/x.gdx")},
       files_.file("none/x.gdx") + ": No such file or directory"},
      {{"courses", "export", std::to_string(id), folder}, folder + ": Is a directory"},
  };
  for (const Case& c : cases) {
    const CliRun run = cli(c.arguments);
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.err, "caddiebrain-cli: " + c.err + "\n");
  }
  // Neither an output nor a temporary file remains, beside the folder or inside it.
  EXPECT_EQ(filesIn(files_.path()), std::vector<std::string>{"taken.gdx"});
  EXPECT_TRUE(filesIn(folder).empty());
}

// Search and download against the real course server, as a golfer at home would run them.
TEST_F(CourseCliTest, SearchAndDownloadFromTheCourseServer) {
  // The server runs in this process and publishes this folder: the same course once with GPS
  // points and once without.
  test::TempDir published;
  std::filesystem::copy_file(fixturePath("course_lakeside.gdx"), published.file("lakeside.gdx"));
  std::filesystem::copy_file(fixturePath("course_lakeside_no_gps.gdx"),
                             published.file("lakeside-nogps.gdx"));
  CourseServer server;
  server.setLog([](const std::string&) {});
  // The server is started with the key this process uses for course texts. It returns the port it
  // listens on, which the tool learns through the environment variable set below, before its first
  // run.
  const int port = server.start(published.path(), *courseTextKey());
  ASSERT_GT(port, 0);
  setenv("CADDIEBRAIN_COURSE_SERVER", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);

  const CliRun json = cli({"courses", "search", "--name", "lakeside", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  bool ok = false;
  const test::Json rows = test::parseJson(json.out, &ok);
  ASSERT_TRUE(ok) << json.out;
  ASSERT_EQ(rows.size(), 2u);
  std::string withGps, withoutGps;
  // Both rows carry the same name, so the ids are told apart by the GPS flag and not by their
  // order. Had both rows the same flag, one of the two strings would stay empty and the assertions
  // after the loop would stop the test.
  for (const test::Json& row : rows.items) {
    EXPECT_EQ(row.members.size(), 3u);
    EXPECT_EQ(row["name"].text, "Lakeside Golf Club");
    (row["gps"].boolean ? withGps : withoutGps) = std::to_string(row["id"].number);
  }
  ASSERT_FALSE(withGps.empty());
  ASSERT_FALSE(withoutGps.empty());
  // Capitals here and the small "lakeside" above both find the course, so the search ignores case.
  const CliRun text =
      cli({"courses", "search", "--city", "SPRINGFIELD", "--state", "Illinois", "--country", "us"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find(withGps + "\tLakeside Golf Club\tgps\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(withoutGps + "\tLakeside Golf Club\t-\n"), std::string::npos);
  const CliRun none = cli({"courses", "search", "--name", "Augusta", "--json"});
  // Finding nothing is a success with an empty list, not a failure.
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "[]\n");

  // Downloaded twice: the second copy is renamed, both keep the GPS points.
  const CliRun first = cli({"courses", "download", withGps});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("\tLakeside Golf Club\n"), std::string::npos) << first.out;
  // The id is the server's, not the store's, so asking for it again fetches the course again, and
  // the store renames the copy just as it does for a file imported twice.
  const CliRun second = cli({"courses", "download", withGps});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("\tLakeside Golf Club[1]\trenamed\n"), std::string::npos) << second.out;
  const test::Json stored = test::parseJson(cli({"courses", "list", "--json"}).out);
  ASSERT_EQ(stored.size(), 2u);
  for (const test::Json& c : stored.items) EXPECT_TRUE(c["gps"].boolean) << c["name"].text;

  // An id the server does not have, and a server that is not there.
  const CliRun missing = cli({"courses", "download", "12345"});
  EXPECT_EQ(missing.status, 1);
  // The variable still points at the stopped server, so the next two commands find nobody
  // listening.
  server.stop();
  const CliRun down = cli({"courses", "search", "--name", "lakeside"});
  EXPECT_EQ(down.status, 1);
  EXPECT_EQ(down.err, "caddiebrain-cli: Could not access the Caddiebrain web site.\n");
  EXPECT_EQ(cli({"courses", "download", withGps}).status, 1);
  unsetenv("CADDIEBRAIN_COURSE_SERVER");
}

// Works on a bare folder with runCli instead of the fixture, because the point is what happens
// when there is no store yet: a reading command fails with status 1 and a message, while import
// creates the store.
TEST(CourseCliStore, ImportMakesAStoreWhereReadingFindsNone) {
  test::TempDir data;
  const CliRun list = runCli({"--data", data.path(), "courses", "list"});
  EXPECT_EQ(list.status, 1);
  EXPECT_FALSE(list.err.empty());
  EXPECT_TRUE(filesIn(data.path()).empty());  // reading makes nothing
  const CliRun imported =
      runCli({"--data", data.path(), "courses", "import", fixturePath("course_lakeside.gdx")});
  EXPECT_EQ(imported.status, 0) << imported.err;
  const CliRun after = runCli({"--data", data.path(), "courses", "list"});
  EXPECT_EQ(after.status, 0) << after.err;
  // The import's line is the start of the list's line: its final line break is cut off and the
  // remaining columns are added, which also shows that the printed id is the stored one.
  EXPECT_EQ(after.out,
            imported.out.substr(0, imported.out.size() - 1) + "\tSpringfield\tIllinois\tus\tgps\n");
}

TEST(CourseCliUsage, MalformedCommandLinesShowTheUsage) {
  // Two kinds of mistake: a wrong shape (missing, extra or unknown words) brings the usage alone,
  // while a bad id is named first. The limits differ by command: download takes a server's id and
  // refuses 4294967296, one more than 32 bits hold, while export takes a store id and refuses
  // 65536, one more than 16 bits hold. Zero and negative numbers are no ids either.
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;  // the line before the usage, when there is one
  } cases[] = {
      {{"courses"}, nullptr},
      {{"courses", "remove", "3"}, nullptr},
      {{"courses", "list", "extra"}, nullptr},
      {{"courses", "search", "Lakeside"}, nullptr},
      {{"courses", "search", "--name"}, nullptr},
      {{"courses", "search", "--colour", "green"}, nullptr},
      {{"courses", "download"}, nullptr},
      {{"courses", "download", "7", "8"}, nullptr},
      {{"courses", "download", "7", "--json"}, nullptr},
      {{"courses", "download", "seven"}, "not a course id: seven"},
      {{"courses", "download", "0"}, "not a course id: 0"},
      {{"courses", "download", "4294967296"}, "not a course id: 4294967296"},
      {{"courses", "import"}, nullptr},
      {{"courses", "import", "a.gdx", "--json"}, nullptr},
      {{"courses", "export"}, nullptr},
      {{"courses", "export", "12"}, nullptr},
      {{"courses", "export", "12", "a.gdx", "b.gdx"}, nullptr},
      {{"courses", "export", "12", "a.gdx", "--json"}, nullptr},
      {{"courses", "export", "-1", "a.gdx"}, "not a course id: -1"},
      {{"courses", "export", "65536", "a.gdx"}, "not a course id: 65536"},
  };
  test::TempDir data;
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--data", data.path()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliRun run = runCli(arguments);
    SCOPED_TRACE(c.arguments.back());
    // Status 2 means the command line was not understood; work that was tried and failed gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string first = c.problem ? "caddiebrain-cli: " + std::string(c.problem) + "\n" : "";
    // rfind with position 0 matches only at the very start, so it tests for a prefix. Without a
    // problem line the error stream must begin with the usage itself.
    EXPECT_EQ(run.err.rfind(first + "usage: caddiebrain-cli", 0), 0u) << run.err;
  }
  // Even "import", which may create a store, must not do so when its command line is refused.
  EXPECT_TRUE(filesIn(data.path()).empty());
  // The usage names every course command.
  const CliRun help = runCli({"--help"});
  // Help that was asked for goes to the standard output, unlike the usage shown after a mistake.
  for (const char* form :
       {"courses list [--json]", "courses search [--name N]", "courses download ID",
        "courses import FILE...", "courses export ID FILE [--enciphered]"}) {
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
  }
}

}  // namespace
}  // namespace cb
