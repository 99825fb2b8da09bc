#include "demo_command.h"

#include <cstdio>
#include <string>

#include "cli_text.h"
#include "demo/demo_store.h"
#include "platform/database.h"
#include "store/store.h"

namespace cb::cli {

namespace {

// What keeps the store from being filled, or empty when it may be.
std::string whyNotEmpty() {
  const uint32_t rounds = CbRecordCount(kRoundDb);
  const uint32_t courses = CbRecordCount(kCourseDb);
  const uint32_t players = CbRecordCount(kPlayerDb);  // the owner is always there
  if (rounds != 0) return std::to_string(rounds) + (rounds == 1 ? " round" : " rounds");
  if (courses != 0) return std::to_string(courses) + (courses == 1 ? " course" : " courses");
  // The owner is left out of the count: 2 players are reported as "1 golfer", while 0 or 1 player
  // counts as empty.
  if (players > 1) return std::to_string(players - 1) + (players == 2 ? " golfer" : " golfers");
  return {};
}

}  // namespace

int demoCommand() {
  if (CbOpenGolfDatabases(nullptr) != 1) {
    const std::string why = storeProblemText();
    fail(why.empty() ? "cannot open the store at " + storeFilePath() : why);
    return 1;
  }
  int status = 0;
  // What the store said of the write that did not save.
  WriteResult result = WriteResult::saved;
  const std::string demo = "the demo in " + storeFilePath();
  if (const std::string held = whyNotEmpty(); !held.empty()) {
    fail("the store at " + storeFilePath() + " already holds " + held +
         "; the demo fills only an empty store");
    status = 1;
  } else if (!isSaved(result = cbWrite(CbBeginBatch()))) {
    failWrite(demo, result);
    status = 1;
  } else if (RoundSession session; !isSaved(result = fillDemoStore(session))) {
    // The session is this command's run alone.
    CbAbortBatch();
    failWrite(demo + " (the store is as it was)", result);
    status = 1;
  } else if (!isSaved(result = cbWrite(CbCommitBatch()))) {
    failWrite(demo + " (the store is as it was)", result);
    status = 1;
  } else {
    std::printf("demo: %u courses, %u golfers and %u rounds stored in %s\n",
                CbRecordCount(kCourseDb), CbRecordCount(kPlayerDb), CbRecordCount(kRoundDb),
                storeFilePath().c_str());
  }
  CbCloseGolfDatabases();
  return status;
}

}  // namespace cb::cli
