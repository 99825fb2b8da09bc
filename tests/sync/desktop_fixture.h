// What the desktop companion's end-to-end tests share: running caddiebrain-desktop as its own
// process (it starts the real program, or a stand-in, as the handheld), stores in temporary
// folders, and a fingerprint of a whole store to tell whether a run touched it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/locale.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "sync/sample_records.h"

namespace cb::test {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string output;
};

inline std::string q(const std::string& path) { return "'" + path + "'"; }

// Runs the desktop on a free port with the given handheld program (the real one by default);
// prefix goes before the command (environment, limits).
inline RunResult runDesktop(const std::string& arguments, const std::string& outputFile,
                            const std::string& handheld = std::string(CB_BIN_DIR) + "/caddiebrain",
                            const std::string& prefix = "") {
  std::string command = prefix + " CADDIEBRAIN_INSTANCE_SOCKET='" + outputFile +
                        ".sock' QT_QPA_PLATFORM=offscreen '" + CB_BIN_DIR +
                        "/caddiebrain-desktop' --handheld " + q(handheld) +
                        " --port 0 --timeout 60 " + arguments + " > '" + outputFile + "' 2>&1";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputFile)};
}

#if defined(__SANITIZE_ADDRESS__)
#define CB_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CB_TEST_ASAN 1
#endif
#endif

// A shell prefix under which a program that tries to take gigabytes fails instead of taking
// them: a cap on the address space, or, under AddressSanitizer (which reserves terabytes of
// address space up front), its own cap on one allocation.
inline std::string memoryCapped() {
#ifdef CB_TEST_ASAN
  return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=256\"";
#else
  return "ulimit -v 2097152;";
#endif
}

// Every file of a folder, by name.
inline std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

// A handheld stand-in: a bash script that connects where the desktop tells the real program to
// and then runs body with the link on descriptor 3.
inline std::string writeFakeHandheld(const std::string& path, const std::string& body) {
  writeFile(path,
            "#!/bin/bash\n"
            "exec 3<>\"/dev/tcp/$CADDIEBRAIN_SYNC_PEER/$CADDIEBRAIN_SYNC_PORT\" || exit 1\n" +
                body + "\n");
  ::chmod(path.c_str(), 0700);
  return path;
}

class DesktopTest : public ::testing::Test {
 protected:
  void openStore(const std::string& folder) {
    fs::create_directories(folder);
    setDataFolder(folder);
    int created = 0;
    ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  }
  void closeStore() {
    CbCloseGolfDatabases();
    closeStoreConnection();
  }
  void TearDown() override { closeStore(); }

  // Every record of every database (key and bytes), the id counter and the
  // store's identity: equal fingerprints mean a run left the store as it was.
  std::string fingerprint(const std::string& folder) {
    openStore(folder);
    std::string print;
    for (int db = 0; db < kStoreCount; ++db) {
      print += "db " + std::to_string(db) + "\n";
      std::map<uint32_t, std::string> records;  // by id: a restore may change their order
      for (uint32_t id : CbRecordIds(db)) {
        auto body = CbReadRecordCopy(db, id);
        records[id] = body ? std::string(body->begin(), body->end()) : "";
      }
      for (const auto& [id, body] : records) print += std::to_string(id) + ":" + body + "\n";
    }
    uint32_t counter = 0;
    CbReadUniqueId(&counter);
    uint8_t identity[8] = {};
    CbReadDatabaseId(identity);
    print += std::to_string(counter) + std::string(identity, identity + 8);
    closeStore();
    return print;
  }

  // A store with a record of every kind: players, courses, their GPS records and notes, rounds
  // with game sets, shot records and notes.
  void fillSampleStore(const std::string& folder) {
    openStore(folder);
    uint32_t amy = addSamplePlayer("Amy Alder", "AMY", true);
    uint32_t links = addSampleCourse("Links", 1, true, true);
    addSampleRound(links, {{0, kOwnerId}, {1, amy}}, 2, true, true, 1);
    closeStore();
  }

  // Writes a record straight into the open store's file, as an older program or a peer may have
  // left it: under key, with its bytes as given (their id need not be key). replace: over the
  // record kept under key, else beside it.
  void storeRaw(int db, uint32_t key, const std::vector<uint8_t>& body, bool replace) {
    Statement q(storeConnection(),
                replace ? "UPDATE cb_records SET body = ?3 WHERE key = ?2 AND handle = "
                          "(SELECT handle FROM cb_databases WHERE name = ?1)"
                        : "INSERT INTO cb_records(handle, key, flag, body) "
                          "SELECT handle, ?2, 1, ?3 FROM cb_databases WHERE name = ?1");
    q.bind(1, wideToUtf8(storeName(db))).bind(2, key).bindBlob(3, body.data(), body.size());
    EXPECT_TRUE(q.run());
    EXPECT_EQ(sqlite3_changes(storeConnection()), 1);
  }

  // Runs SQL on a closed store's file, as something other than the program would.
  void alterStoreFile(const std::string& folder, const char* sql) {
    openStore(folder);
    EXPECT_TRUE(execSql(storeConnection(), sql)) << sql;
    closeStore();
  }

  TempDir work;
  std::string handheld = work.file("handheld");
  std::string out = work.file("out.txt");
};

}  // namespace cb::test
