// The floors of src/: every include names a file on its own floor or below, as the table in
// HACKING.md says. The table is read from HACKING.md itself, so the guide and the check cannot
// drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_store.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(CB_TEST_DATA_DIR).parent_path().parent_path();

std::string readWhole(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Entry ("platform", "platform/window.h", "*/screens") to floor, from the marked table.
using Floors = std::map<std::string, int>;

Floors parseFloors(const std::string& guide) {
  Floors floors;
  const size_t begin = guide.find("<!-- floors -->");
  const size_t end = guide.find("<!-- /floors -->");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return floors;
  std::istringstream table(guide.substr(begin, end - begin));
  const std::regex row(R"(^\|\s*(\d+)\s*\|\s*([^|]+?)\s*\|\s*$)");
  for (std::string line; std::getline(table, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    std::istringstream names(m[2].str());
    for (std::string name; names >> name;) floors[name] = std::stoi(m[1].str());
  }
  return floors;
}

// The floor of a file given by its path under src/: the file's own entry, else its deepest
// named folder's; a part's subfolder ("rounds/screens") falls back to "*/screens" before the part.
std::optional<int> floorOf(const Floors& floors, const std::string& path) {
  if (auto it = floors.find(path); it != floors.end()) return it->second;
  std::vector<std::string> parts;
  std::istringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  for (size_t n = parts.size() - 1; n >= 1; --n) {
    std::string folder = parts[0];
    for (size_t i = 1; i < n; ++i) folder += "/" + parts[i];
    if (auto it = floors.find(folder); it != floors.end()) return it->second;
    if (n == 2)
      if (auto it = floors.find("*/" + parts[1]); it != floors.end()) return it->second;
  }
  return std::nullopt;
}

struct Include {
  std::string file;  // under src/
  int line;
  std::string target;  // under src/
};

// The file an include names, under src/, found as the compiler finds it: beside the including
// file first (a same-folder or relative include, which no include root stops), then in src/.
// Empty for what is not the project's own (generated headers, outside libraries).
std::string resolveInclude(const fs::path& src, const std::string& file, const std::string& name) {
  const fs::path beside = (src / file).parent_path() / name;
  if (fs::exists(beside)) return fs::relative(fs::weakly_canonical(beside), src).generic_string();
  if (fs::exists(src / name)) return name;
  return {};
}

std::vector<Include> includesOf(const fs::path& src) {
  std::vector<Include> out;
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = resolveInclude(src, file, m[1].str());
      if (!target.empty()) out.push_back({file, number, target});
    }
  }
  return out;
}

TEST(Floors, TheTableNamesWhereEveryFileStands) {
  const Floors floors = parseFloors(readWhole(kRoot / "HACKING.md"));
  ASSERT_GE(floors.size(), 10u) << "no floor table between the markers of HACKING.md";
  // The reading of the table itself, on a few entries that show its rules.
  EXPECT_EQ(floorOf(floors, "platform/window.h"), floors.at("platform/window.h"));
  EXPECT_EQ(floorOf(floors, "platform/qt/app.cpp"), floors.at("platform/qt"));
  EXPECT_EQ(floorOf(floors, "platform/linux/database.cpp"), floors.at("platform"));
  EXPECT_EQ(floorOf(floors, "rounds/screens/hole_view_screen.cpp"), floors.at("*/screens"));
  EXPECT_EQ(floorOf(floors, "shell/screens/application.cpp"), floors.at("shell/screens"));
  EXPECT_EQ(floorOf(floors, "rounds/hole_play.cpp"), floors.at("rounds"));

  const fs::path src = kRoot / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    EXPECT_TRUE(floorOf(floors, file)) << file << " stands on no floor of HACKING.md's table";
  }
}

TEST(Floors, NoIncludeRunsBackUp) {
  const Floors floors = parseFloors(readWhole(kRoot / "HACKING.md"));
  ASSERT_FALSE(floors.empty());
  const std::vector<Include> includes = includesOf(kRoot / "src");
  ASSERT_GT(includes.size(), 500u);  // the tree was found
  for (const Include& inc : includes) {
    const std::optional<int> from = floorOf(floors, inc.file);
    const std::optional<int> to = floorOf(floors, inc.target);
    if (!from || !to) continue;  // the test above names them
    EXPECT_LE(*to, *from) << "src/" << inc.file << ":" << inc.line << " (floor " << *from
                          << ") includes " << inc.target << " (floor " << *to << ")";
  }
}

// The check catches what it is for: an include into the kit from logic, or from the records
// into a part's logic.
TEST(Floors, AnIncludeFromBelowIsSeen) {
  const Floors floors = parseFloors(readWhole(kRoot / "HACKING.md"));
  ASSERT_FALSE(floors.empty());
  struct Case {
    const char* file;
    const char* target;
  } cases[] = {
      {"rounds/hole_play.cpp", "kit/dialogs.h"},
      {"records/course_record.cpp", "courses/course_edit.h"},
      {"games/game_scoring.cpp", "platform/window.h"},
      {"players/handicap.cpp", "rounds/hole_play.h"},
      {"store/store.cpp", "text/strings.h"},
  };
  for (const Case& c : cases)
    EXPECT_GT(*floorOf(floors, c.target), *floorOf(floors, c.file)) << c.file << " " << c.target;
}

// An include beside the file, or up and across, is read as the compiler reads it: the include
// roots of the build cannot stop these, so this test must.
TEST(Floors, AnIncludeBesideTheFileIsReadWhereItLeads) {
  const Floors floors = parseFloors(readWhole(kRoot / "HACKING.md"));
  ASSERT_FALSE(floors.empty());
  test::TempDir dir;
  const fs::path src = fs::path(dir.path()) / "src";
  fs::create_directories(src / "platform");
  fs::create_directories(src / "rounds");
  test::writeFile((src / "platform/window.h").string(), "#pragma once\n");
  test::writeFile((src / "rounds/hole_play.h").string(), "#pragma once\n");
  test::writeFile((src / "platform/ask.cpp").string(), "#include \"window.h\"\n");
  test::writeFile((src / "platform/sockets.cpp").string(), "#include \"../rounds/hole_play.h\"\n");
  test::writeFile((src / "rounds/hole_play.cpp").string(),
                  "#include \"hole_play.h\"\n#include \"program_version.h\"\n");

  std::map<std::string, std::string> seen;
  for (const Include& inc : includesOf(src)) seen[inc.file] = inc.target;
  EXPECT_EQ(seen.size(), 3u);  // program_version.h is not the project's own file
  EXPECT_EQ(seen["platform/ask.cpp"], "platform/window.h");
  EXPECT_EQ(seen["platform/sockets.cpp"], "rounds/hole_play.h");
  EXPECT_EQ(seen["rounds/hole_play.cpp"], "rounds/hole_play.h");
  EXPECT_GT(*floorOf(floors, seen["platform/ask.cpp"]), *floorOf(floors, "platform/ask.cpp"));
}

}  // namespace
}  // namespace cb
