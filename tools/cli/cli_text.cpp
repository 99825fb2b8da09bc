/*
 * Turns stored text, dates and failures into what the tool prints or saves. The text helpers work
 * on UTF-8 bytes and keep no state: printable and jsonString treat control characters for plain
 * lines and for JSON, and both padding functions measure with characters. writeFileWhole fills a
 * temporary file and gives it the wanted name as its last step.
 */
#include "cli_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/times.h"

namespace cb::cli {
namespace {

size_t characters(const std::string& text) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" is C3 A9 and
  // counts as 1.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void fail(const std::string& message) {
  std::fprintf(stderr, "caddiebrain-cli: %s\n", message.c_str());
}

void failWrite(const std::string& what, WriteResult result) {
  fail("could not save " + what +
       (result == WriteResult::failed ? ": the store could not be written"
                                      : ": the store refused it"));
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // C1 controls are two bytes in UTF-8, C2 80 to C2 9F; the pair becomes one space, while C2 A0
    // passes unchanged.
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      out += ' ';
      i += c1 ? 1 : 0;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string isoDate(uint32_t seconds) {
  const SystemTime t = systemTimeFromSeconds(seconds);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buffer;
}

std::string padded(const std::string& text, size_t width) {
  const size_t n = characters(text);
  return n >= width ? text : text + std::string(width - n, ' ');
}

std::string padLeft(const std::string& text, size_t width) {
  const size_t n = characters(text);
  return n >= width ? text : std::string(width - n, ' ') + text;
}

bool writeFileWhole(const std::string& path, const std::string& text, std::string* why) {
  std::string temporary = path + ".XXXXXX";
  // mkstemp writes the name it chose back into temporary, which rename and unlink use later.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file readable by its owner only; what is written is an ordinary file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // fchmod ignores the umask, so it is taken out by hand: with 022 the mode is 0644.
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so that path does not come to name a file whose
  // contents a crash could lose.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released after a failure too.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    *why = std::strerror(errno);
    ::unlink(temporary.c_str());
  }
  return ok;
}

}  // namespace cb::cli
