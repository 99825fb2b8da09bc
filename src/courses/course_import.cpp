#include "courses/course_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "courses/course_text.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "store/store.h"

namespace cb {

namespace {

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

long readSome(int fd, uint8_t* buffer, size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

// Reads until size bytes came or the file ended.
long readFully(int fd, uint8_t* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    long n = readSome(fd, buffer + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<long>(got);
}

// Removes the file only while the path still names the file that was read.
void removeImportedFile(const std::string& path, const struct stat& read) {
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0) return;
  if (S_ISLNK(now.st_mode)) {
    // A link to the file: the link goes, the file it points at is the golfer's own.
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || target.st_dev != read.st_dev ||
        target.st_ino != read.st_ino)
      return;
  } else if (now.st_dev != read.st_dev || now.st_ino != read.st_ino) {
    return;
  }
  ::unlink(path.c_str());
}

}  // namespace

CourseImport importCourseFile(const std::string& path, const Ask& ask, ImportedFile after) {
  CourseImport result;
  // Non-blocking so that a fifo cannot hold the open; it is refused just below.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return result;

  uint8_t marker[2] = {};
  long got = readFully(file.fd(), marker, sizeof marker);
  const bool enciphered = got == 2 && marker[0] == '\r' && marker[1] == '\n';
  if (!enciphered && ::lseek(file.fd(), 0, SEEK_SET) != 0) {
    ask.message(kMsgCourseTextInvalid, {}, AskIcon::stop);
    return result;
  }

  // A plain text needs no key; an enciphered one is never read with another than the one given.
  const std::optional<CourseKey> key = courseTextKey();
  if (enciphered && !key) {
    ask.message(kMsgCourseKeyMalformed, {}, AskIcon::stop);
    return result;
  }
  const int fd = file.fd();
  CourseTextStream stream(
      [fd](uint8_t* buffer, size_t size) { return readFully(fd, buffer, size); },
      enciphered ? &*key : nullptr);
  CourseRecord course;
  GpsRecord gps;
  bool hasGps = false;
  // A file that could not be read to its end is not taken as a shorter course: storing part of
  // it would delete the golfer's file for a course with holes missing.
  if (!parseCourseText(stream, &course, &gps, &hasGps) || stream.failed()) {
    ask.message(kMsgCourseTextInvalid, {}, AskIcon::stop);
    return result;
  }

  const std::u16string name = toWide(course.name, sizeof course.name);
  IncomingCourse stored = storeIncomingCourse(&course, hasGps ? &gps : nullptr);
  // Told the same for any course not stored: this hand-over may run with no screen to beep on.
  if (!isSaved(stored.stored)) {
    ask.message(kMsgCourseNotSaved, {name}, AskIcon::stop);
    result.stored = stored.stored;
    return result;
  }
  ask.message(stored.message, {name}, AskIcon::information);
  result.stored = stored.stored;
  result.id = stored.id;
  if (after == ImportedFile::remove) removeImportedFile(path, info);
  return result;
}

WriteResult importCourseFileFromCommandLine(const std::string& path, const Ask& ask,
                                            uint32_t* courseId) {
  *courseId = 0;
  int created = 0;
  // A store that cannot be opened still lets the file be read, so that the golfer is told which
  // course could not be saved (7028); the file then stays.
  const bool open = CbOpenGolfDatabases(&created) != 0;
  CourseImport imported = importCourseFile(path, ask);
  // Why: a file that is another program's, say, is left alone and named.
  std::string why = open ? std::string() : storeProblemText();
  if (!why.empty()) ask.note(u"Caddiebrain", utf8ToWide(why), AskIcon::stop);
  CbCloseGolfDatabases();
  *courseId = imported.id;
  return imported.stored;
}

}  // namespace cb
