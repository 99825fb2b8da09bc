/*
 * Gives tests a private folder and an open store in it, plus whole-file reads and writes. SetUp
 * sets the data folder before opening the store; TearDown closes the store before dir_ is
 * destroyed and removes the folder.
 */
#include "support/temp_store.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/database.h"
#include "store/settings.h"
#include "store/store.h"

namespace cb::test {

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "cbtest.XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  path_ = made;
}

TempDir::~TempDir() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempStoreTest::SetUp() {
  setDataFolder(dir_.path());
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  ASSERT_EQ(created, 1);
  loadRoundOptions();
}

void TempStoreTest::TearDown() {
  CbCloseGolfDatabases();
  closeStoreConnection();
}

void TempStoreTest::reopen() {
  CbCloseGolfDatabases();
  closeStoreConnection();
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  loadRoundOptions();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

void useNoDesktopBus() {
  static constexpr char kNowhere[] = "unix:path=/nonexistent/caddiebrain-test-bus";
  // The final 1 replaces an address already set; programs started later inherit the new one.
  setenv("DBUS_SESSION_BUS_ADDRESS", kNowhere, 1);
  setenv("DBUS_SYSTEM_BUS_ADDRESS", kNowhere, 1);
}

}  // namespace cb::test
