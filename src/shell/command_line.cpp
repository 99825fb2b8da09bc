/*
 * Sorts the program's arguments into one form plus settings. Leading options are consumed one by
 * one; the first argument that is not an option ends them, and the rest is joined into one string
 * whose content decides the form.
 */
#include "shell/command_line.h"

#include <cctype>

namespace cb {

namespace {

// File managers hand over names as they are: "COURSE.GDX" is a course file too.
bool hasCourseFileExtension(const std::string& s) {
  // Keeps the subtraction below from wrapping around on short names.
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".gdx";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      out.form = CommandLine::help;
      return out;
    }
    if (a == "--version") {
      out.form = CommandLine::version;
      return out;
    }
    if (a == "--data" || a.rfind("--data=", 0) == 0) {
      // The separate form takes the next argument whatever it is: "--data --help" names a folder
      // "--help". The 7 is the length of "--data=".
      std::string value = a == "--data" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(7);
      if (value.empty()) {
        out.form = CommandLine::bad;
        out.error = "--data needs a folder";
        return out;
      }
      out.dataFolder = value;
      continue;
    }
    if (a == "--show-help") {
      out.showHelp = true;
      continue;
    }
    if (a == "--") {
      // Skips the "--" itself, so "-- --help" leaves "--help" as plain argument text.
      ++i;
      break;
    }
    break;
  }
  // The handheld saw one argument string: join what is left.
  for (size_t j = i; j < args.size(); ++j) {
    // A file name split at a space, "My" and "Course.gdx", becomes whole again.
    if (j > i) out.argument += ' ';
    out.argument += args[j];
  }
  const std::string& s = out.argument;
  if (s == "-exit")
    out.form = CommandLine::exitRunning;
  else if (s == "-winsocksync")
    out.form = CommandLine::desktopSync;
  else if (hasCourseFileExtension(s))
    out.form = CommandLine::courseFile;
  else
    out.form = CommandLine::normal;
  return out;
}

const char* commandLineUsage() {
  return "Usage: caddiebrain [--data DIR] [--show-help] [-exit | -winsocksync | FILE.gdx]\n"
         "  --data DIR    keep the store in DIR\n"
         "  --show-help   start with the help shown\n"
         "  -exit         close the running copy\n"
         "  -winsocksync  synchronise with the desktop companion\n"
         "  FILE.gdx      import a course file\n"
         "  --help, --version\n";
}

bool isHandOverForm(CommandLine::Form form) {
  return form == CommandLine::exitRunning || form == CommandLine::desktopSync ||
         form == CommandLine::courseFile;
}

}  // namespace cb
