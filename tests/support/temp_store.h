// Test helpers: a temporary folder that removes itself, and a fixture that gives every test a
// fresh, open store of its own in such a folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/session_scope.h"

namespace cb::test {

// Points the session and system bus addresses at a socket that does not exist, so nothing a
// test runs talks to the machine's real D-Bus.
void useNoDesktopBus();

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points the process at a new data folder and opens the store there; the test has a fresh round
// session (SessionScope) too.
class TempStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Closes and reopens the store on the same folder, as a restart would.
  void reopen();
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  SessionScope session_;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

}  // namespace cb::test
