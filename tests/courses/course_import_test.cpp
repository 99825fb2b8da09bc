/*
 * Runs course files through the import against a temporary store and reads the results back with
 * loadCourse and loadGpsRecord. Fixtures are first copied into a folder of the test's own, because
 * a successful import deletes its file, while a refused one must leave the file in place and no
 * records behind. The messages shown on the way are collected in told_, which grows across imports
 * until a test clears it. The last test covers the command-line form, which opens and closes the
 * store by itself.
 */
#include "courses/course_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "courses/course_text.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// One message the import showed; text stays empty when there is no argument or the first one is
// not a string.
struct Told {
  int id;
  std::u16string text;  // the first argument, when there is one
};

class CourseImportTest : public test::TempStoreTest {
 protected:
  // Copies a fixture into the test's folder: the import deletes what it stored.
  std::string fixture(const std::string& name) {
    // Overwriting lets a test ask for the same fixture again even if an earlier copy is still
    // there.
    std::string path = files_.file(name);
    std::filesystem::copy_file(std::string(CB_TEST_DATA_DIR) + "/" + name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  CourseImport import(const std::string& path) {
    Ask ask;
    ask.tell = [this](int id, const AskArgs& args, AskIcon) {
      Told t{id, {}};
      // The type is checked first because std::get throws when the variant holds another
      // alternative.
      if (!args.empty() && std::holds_alternative<std::u16string>(args[0]))
        t.text = std::get<std::u16string>(args[0]);
      told_.push_back(t);
    };
    // Without a third argument the file is deleted once its course is stored.
    return importCourseFile(path, ask);
  }
  bool exists(const std::string& path) { return std::filesystem::exists(path); }

  test::TempDir files_;
  std::vector<Told> told_;
};

TEST_F(CourseImportTest, PlainAndEncipheredFilesAreStoredWithTheirGpsRecord) {
  for (const char* name : {"course_lakeside.gdx", "course_lakeside_enciphered.gdx"}) {
    SCOPED_TRACE(name);
    // Cleared for each file, so the count below is for one import and after the loop told_ holds
    // just the second file's message.
    told_.clear();
    std::string path = fixture(name);
    CourseImport result = import(path);
    ASSERT_EQ(result.stored, WriteResult::saved);
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_FALSE(exists(path));

    CourseRecord course{};
    ASSERT_EQ(loadCourse(result.id, course), 1);
    EXPECT_EQ(course.id, result.id);
    EXPECT_STREQ(course.teeName[1], "White");
    ASSERT_NE(course.gpsId, 0u);
    GpsRecord gps{};
    ASSERT_EQ(loadGpsRecord(course, gps), 1);
    EXPECT_EQ(gps.id, course.gpsId);
    EXPECT_STREQ(gps.holes[0].object1Label, "Pond");
    EXPECT_EQ(gps.holes[0].backOfGreen.latMinuteFraction, 380);
  }
  // The second one was a duplicate: renamed, and told so with the name it came with.
  EXPECT_EQ(told_[0].id, kMsgCourseRenamed);
  EXPECT_EQ(told_[0].text, u"Lakeside Golf Club");
  EXPECT_EQ(CbRecordCount(kCourseDb), 2u);
  // The duplicate gets a GPS record of its own and does not share the first course's.
  EXPECT_EQ(CbRecordCount(kGpsDb), 2u);
}

TEST_F(CourseImportTest, FirstImportIsToldAsStoredAndDuplicatesAreRenamed) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < 3; ++i) {
    CourseImport result = import(fixture("course_lakeside_no_gps.gdx"));
    ASSERT_EQ(result.stored, WriteResult::saved);
    ids.push_back(result.id);
  }
  ASSERT_EQ(told_.size(), 3u);
  EXPECT_EQ(told_[0].id, kMsgCourseStored);
  EXPECT_EQ(told_[1].id, kMsgCourseRenamed);
  EXPECT_EQ(told_[2].id, kMsgCourseRenamed);
  CourseRecord course{};
  ASSERT_EQ(loadCourse(ids[2], course), 1);
  // The first import keeps the plain name, so the third file, being the second duplicate, ends in
  // [2].
  EXPECT_STREQ(course.name, "Lakeside Golf Club[2]");
  // A text without GPS data gives a course with gpsId 0 and no empty GPS record.
  EXPECT_EQ(course.gpsId, 0u);
  EXPECT_EQ(CbRecordCount(kGpsDb), 0u);
}

TEST_F(CourseImportTest, TextThatIsNotACourseIsReportedAndTheFileKept) {
  // The right content behind an empty first line is taken as enciphered.
  std::string blank = fixture("course_blank_first_line.gdx");
  std::string other = files_.file("notes.gdx");
  test::writeFile(other, "just some notes\n");
  // The first file goes through deciphering and the second is read as plain text; both must end in
  // the same message.
  for (const std::string& path : {blank, other}) {
    told_.clear();
    EXPECT_EQ(import(path).stored, WriteResult::refused);
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0].id, kMsgCourseTextInvalid);
    EXPECT_TRUE(exists(path));
  }
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
}

TEST_F(CourseImportTest, TruncatedFileStoresWhatWasRead) {
  CourseImport result = import(fixture("course_truncated.gdx"));
  ASSERT_EQ(result.stored, WriteResult::saved);
  CourseRecord course{};
  ASSERT_EQ(loadCourse(result.id, course), 1);
  // The total is added up from the pars that were read, so 23 is the sum of the holes before the
  // cut.
  EXPECT_EQ(course.teeTotalPar[1], 23);
}

TEST_F(CourseImportTest, OnlyAnExistingRegularFileIsOpened) {
  std::string fifo = files_.file("pipe.gdx");
  // Opening a pipe for reading blocks until something writes to it, so an import that tried would
  // hang here instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string folder = files_.file("folder.gdx");
  std::filesystem::create_directory(folder);
  for (const std::string& path : {files_.file("missing.gdx"), fifo, folder}) {
    EXPECT_EQ(import(path).stored, WriteResult::refused) << path;
  }
  // These paths are refused without a message, unlike a file whose text is not a course.
  EXPECT_TRUE(told_.empty());
  EXPECT_TRUE(exists(fifo));
  EXPECT_TRUE(exists(folder));
}

TEST_F(CourseImportTest, StoreFailureKeepsTheFileAndLeavesNoGpsRecord) {
  // One id is left: the GPS record would get it and the course none.
  ASSERT_EQ(CbSetUniqueId(kLargestRecordId), 1);
  std::string path = fixture("course_lakeside.gdx");
  EXPECT_EQ(import(path).stored, WriteResult::refused);
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_EQ(told_[0].id, kMsgCourseNotSaved);
  EXPECT_EQ(told_[0].text, u"Lakeside Golf Club");
  EXPECT_TRUE(exists(path));
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
  // Both counts matter: a GPS record that took the last id must not outlive the course that failed
  // to get one.
  EXPECT_EQ(CbRecordCount(kGpsDb), 0u);
}

TEST_F(CourseImportTest, CommandLineFormOpensAndClosesTheStore) {
  // The fixture has the store open; it is closed so that the import has to open it itself.
  CbCloseGolfDatabases();
  uint32_t id = 0;
  std::string path = fixture("course_lakeside_enciphered.gdx");
  Ask quiet;
  ASSERT_EQ(importCourseFileFromCommandLine(path, quiet, &id), WriteResult::saved);
  EXPECT_NE(id, 0u);
  EXPECT_FALSE(CbStoreIsOpen());
  int created = 0;
  // Opened again because the import closed the store behind it, and loadCourse needs it.
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  CourseRecord course{};
  EXPECT_EQ(loadCourse(id, course), 1);
  // id still holds the first course's number here, so the 0 checked below shows that a refused
  // import resets it.
  EXPECT_EQ(importCourseFileFromCommandLine(files_.file("gone.gdx"), quiet, &id),
            WriteResult::refused);
  EXPECT_EQ(id, 0u);
}

}  // namespace
}  // namespace cb
