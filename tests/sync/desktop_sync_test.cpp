// The handheld side of the desktop sync, driven byte by byte over a real loopback connection.
#include "sync/desktop_sync.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/locale.h"
#include "platform/sockets.h"
#include "store/store.h"
#include "support/recording_ask.h"
#include "support/temp_store.h"
#include "sync/handheld_peer.h"
#include "sync/sample_records.h"
#include "sync/sync_protocol.h"

namespace cb::test {
namespace {

// Adds nothing to TempStoreTest; the separate name only groups these tests. Each test queues
// command words and bodies on a Handheld, reads the replies in the order asked, and ends the
// exchange before its final checks.
class DesktopSyncTest : public TempStoreTest {};

TEST_F(DesktopSyncTest, AnswersTheBasicRequestsOfANewStore) {
  Handheld h(10000, false, 1);
  h.u32(kSendAllPlayers);
  Bytes owner = h.read(kSyncPlayerSize);
  EXPECT_EQ(readLe32(owner.data()), kOwnerId);
  // The player list carries no count: a whole record of zeros ends it, so the reader must take one
  // record more than there are players.
  EXPECT_EQ(h.read(kSyncPlayerSize), Bytes(kSyncPlayerSize, 0));
  h.u32(kSendNewDb);
  EXPECT_EQ(h.readU32(), 1u);
  h.u32(kSendDbId);
  EXPECT_EQ(h.read(8), Bytes(8, 0));
  // A player under an id the store does not have keeps that id.
  h.u32(kRecvOnePlayer).bytes(record(777, kSyncPlayerSize, 'x'));
  // Unknown codes are skipped; a note and a GPS record of id 0: 0, and nothing at all.
  h.u32(0).u32(50).u32(kSendOneNotes).u32(0);
  EXPECT_EQ(h.readU32(), 0u);
  // A game set has a length in front, so a missing one can answer with length 0. A shot record is
  // of fixed size and has no such field, so a missing one sends no bytes.
  h.u32(kSendOneGps).u32(0).u32(kSendOneMoreShots).u32(4321).u32(kSendOneGame).u32(4321);
  EXPECT_EQ(h.readU32(), 0u);  // the game set's 0, with nothing before it
  EXPECT_EQ(h.done(), 1);
  Bytes stored(kSyncPlayerSize);
  ASSERT_EQ(CbReadRecord(kPlayerDb, stored.data(), kSyncPlayerSize, 777), 1);
  EXPECT_EQ(stored, record(777, kSyncPlayerSize, 'x'));
  uint32_t next = 0;
  CbReadUniqueId(&next);
  // Storing player 777 did not move the id counter; kRecvHighestId does that, as the next test
  // shows.
  EXPECT_EQ(next, kFirstUniqueId);
  EXPECT_TRUE(h.user.said().empty());
}

TEST_F(DesktopSyncTest, ReceivedRecordsReplaceOrAddByTheirOwnId) {
  uint32_t course = addSampleCourse("Old Course", 1, true, false);
  CourseRecord c{};
  loadCourse(course, c);
  // The GPS id is taken from the store now, before the exchange replaces the course record that
  // names it.
  Handheld h;
  Bytes changed = record(course, kSyncCourseSize, 'c');
  Bytes gps = record(c.gpsId, kSyncGpsSize, 'g');
  // 134 bytes: 6, then two blocks of 64. The hostile sizes further down break this form.
  Bytes game = record(9000, 6 + 64 * 2, 'm');
  Bytes shots = record(9001, kSyncMoreShotsSize, 's');
  h.u32(kRecvOneCourse).bytes(changed).u32(kRecvOneGps).bytes(gps);
  // A game set varies in size, so its length goes ahead of it; the course, GPS and shot records
  // follow their command directly.
  h.u32(kRecvOneGame).u32(static_cast<uint32_t>(game.size())).bytes(game);
  h.u32(kRecvOneMoreShots).bytes(shots).u32(kRecvHighestId).u32(12345);
  h.u32(kRecvDbId).bytes({1, 2, 3, 4, 5, 6, 7, 8});
  // Each comes back as it went out.
  h.u32(kSendOneGps).u32(c.gpsId);
  EXPECT_EQ(h.read(kSyncGpsSize), gps);
  h.u32(kSendOneGame).u32(9000);
  EXPECT_EQ(h.readU32(), game.size());
  EXPECT_EQ(h.read(game.size()), game);
  h.u32(kSendOneMoreShots).u32(9001);
  EXPECT_EQ(h.read(kSyncMoreShotsSize), shots);
  h.u32(kSendAllCourses);
  EXPECT_EQ(h.read(kSyncCourseSize), changed);
  EXPECT_EQ(h.read(kSyncCourseSize), Bytes(kSyncCourseSize, 0));
  h.u32(kSendDbId);
  EXPECT_EQ(h.read(8), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(h.done(), 1);
  // Still one course: the received record replaced the sample under the same id instead of joining
  // it.
  EXPECT_EQ(CbRecordCount(kCourseDb), 1u);
  uint32_t next = 0;
  CbReadUniqueId(&next);
  EXPECT_EQ(next, 12345u);
}

TEST_F(DesktopSyncTest, NotesAlwaysEndWithTheirZero) {
  Handheld h;
  // The explicit 7 keeps the bytes after the inner zero; without it the string would stop at "hi".
  const std::string withJunk("hi\0junk", 7);
  h.u32(kRecvOneNote).u32(500).u32(3).bytes(Bytes{'a', 'b', 'c'});
  h.u32(kRecvOneNote).u32(501).u32(7).bytes(Bytes(withJunk.begin(), withJunk.end()));
  h.u32(kRecvOneNote).u32(502).u32(0);
  const struct {
    uint32_t id;
    std::string text;
  } cases[] = {{500, "abc"}, {501, "hi"}, {502, ""}};
  for (const auto& c : cases) {
    h.u32(kSendOneNotes).u32(c.id);
    // The length sent back counts the closing zero: "abc" came in as 3 and returns as 4, "hi" with
    // its junk came in as 7 and returns as 3, and the empty note returns as 1.
    ASSERT_EQ(h.readU32(), c.text.size() + 1) << c.id;
    Bytes text = h.read(c.text.size() + 1);
    EXPECT_EQ(std::string(text.begin(), text.end()), c.text + std::string(1, '\0'));
  }
  EXPECT_EQ(h.done(), 1);
  auto stored = CbReadRecordCopy(kNoteDb, 500);
  ASSERT_TRUE(stored);
  // The stored record is the id, then the text: 500 is 0x01F4, so little-endian F4 01 00 00.
  EXPECT_EQ(*stored, Bytes({0xF4, 0x01, 0, 0, 'a', 'b', 'c', 0}));
}

TEST_F(DesktopSyncTest, DeletesEveryRecordAndCountsThem) {
  CbBeginBatch();
  for (int i = 0; i < 1200; ++i) {
    RoundRecord r{};
    uint32_t id = 0;
    CbNewRecord(kRoundDb, &r, sizeof r, &id, 1);
  }
  CbCommitBatch();
  Handheld h(10000, false, 1);
  h.u32(kSendDeleteRounds);
  EXPECT_EQ(h.readU32(), 1200u);
  EXPECT_EQ(CbRecordCount(kRoundDb), 0u);
  h.u32(kRecvOnePlayer).bytes(record(300, kSyncPlayerSize, 'p'));
  h.u32(kSendDeleteDb);
  EXPECT_EQ(h.readU32(), 1u);
  h.u32(kSendNewDb);  // still what the exchange found at its start
  EXPECT_EQ(h.readU32(), 1u);
  h.u32(kSendAllPlayers);
  // Player 300 is gone, yet the owner is still listed: an emptied store answers with the owner and
  // then the zero record, like a new one.
  EXPECT_EQ(readLe32(h.read(kSyncPlayerSize).data()), kOwnerId);
  EXPECT_EQ(h.read(kSyncPlayerSize), Bytes(kSyncPlayerSize, 0));
  EXPECT_EQ(h.done(), 1);
}

// Only the sizes are sent, with no body after them. They cover wraparound (0xFFFFFFFC plus 4 is 0
// in 32 bits), one byte over the note limit, and game sets that are shorter than the 6-byte head,
// hold 256 blocks, or end one byte past a block (6 + 65 = 71).
TEST_F(DesktopSyncTest, HostileSizesEndTheExchangeAndStoreNothing) {
  const struct {
    uint32_t command;
    std::vector<uint32_t> words;
  } cases[] = {
      {kRecvOneNote, {600, 0xFFFFFFFF}},
      {kRecvOneNote, {600, kMaxNoteTextBytes + 1}},
      {kRecvOneGame, {0xFFFFFFFF}},
      {kRecvOneGame, {0xFFFFFFFC}},
      {kRecvOneGame, {5}},
      {kRecvOneGame, {6 + 64 * 256}},
      {kRecvOneGame, {6 + 65}},
  };
  for (const auto& c : cases) {
    Handheld h;
    h.u32(c.command);
    for (uint32_t w : c.words) h.u32(w);
    EXPECT_EQ(h.failedEnd(), 0) << c.command << " " << c.words.back();
    EXPECT_TRUE(h.user.saw(u"Caddiebrain sync did not complete successfully."));
    EXPECT_EQ(CbRecordCount(kNoteDb) + CbRecordCount(kGameDb), 0u);
  }
}

TEST_F(DesktopSyncTest, ALinkDroppedInARecordKeepsOnlyTheWholeOnes) {
  Handheld h;
  h.u32(kRecvOneCourse).bytes(record(700, kSyncCourseSize, 'a'));
  Bytes half = record(701, kSyncCourseSize, 'b');
  // 300 bytes of a longer course: record 701 must leave no trace, while 700, which arrived whole
  // before it, stays stored even though the exchange fails.
  half.resize(300);
  h.u32(kRecvOneCourse).bytes(half);
  EXPECT_EQ(h.finish(), 0);
  EXPECT_TRUE(h.user.saw(u"Caddiebrain sync did not complete successfully."));
  EXPECT_TRUE(CbFindRecord(kCourseDb, 700).has_value());
  EXPECT_FALSE(CbFindRecord(kCourseDb, 701).has_value());
}

TEST_F(DesktopSyncTest, ASilentDesktopIsGivenUp) {
  // The first argument is how long the handheld waits for the desktop; 20 instead of the 10000
  // used elsewhere makes it give up quickly.
  Handheld h(20);
  h.u32(kRecvOneRound);  // and then nothing
  EXPECT_EQ(h.failedEnd(), 0);
  std::vector<RecordingAsk::Said> said = h.user.said();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].title, u"Caddiebrain");
  EXPECT_EQ(said[0].text, u"Caddiebrain sync did not complete successfully.");
  EXPECT_EQ(said[0].icon, AskIcon::stop);
}

TEST_F(DesktopSyncTest, TraceNamesTheStepsButNotTheContents) {
  // The second argument turns the trace on. Ids, lengths and byte counts may appear in it, but not
  // the note's text.
  Handheld h(10000, true);
  h.u32(kRecvOneNote)
      .u32(800)
      .u32(12)
      .bytes(Bytes{'s', 'e', 'c', 'r', 'e', 't', ' ', 'n', 'o', 't', 'e', 0});
  h.u32(kSendDbId);
  h.read(8);
  EXPECT_EQ(h.done(), 1);
  for (const char16_t* expected :
       {u"Command - RECV_ONE_NOTE", u"Recv Note ID=800", u"Recv Len of Note=12",
        u"Command - SEND_DB_ID", u"SEND nBytes=8", u"RECV nBytes=4", u"Command - DONE"}) {
    EXPECT_TRUE(h.user.saw(expected)) << wideToUtf8(expected);
  }
  // Checks every message, not just the expected ones; the title also proves that no ordinary sync
  // message was mixed in.
  for (const RecordingAsk::Said& c : h.user.said()) {
    EXPECT_EQ(c.title, u"Caddiebrain Debug");
    EXPECT_EQ(c.text.find(u"secret"), std::u16string::npos);
  }
}

TEST_F(DesktopSyncTest, TheWholeExchangeConnectsServesAndCloses) {
  RecordingAsk user;
  uint16_t port = 0;
  // Port 0 lets the system choose a free port, returned through port. Listening starts before the
  // thread does, so the handheld's connect has something to reach.
  Socket listener = listenTcp("127.0.0.1", 0, 1, &port);
  int result = -1;
  // socketsSync returns only when the exchange is over, so it needs its own thread while this one
  // plays the desktop; result may be read only after the join.
  std::thread handheld([&] {
    SyncOptions o;
    o.host = "127.0.0.1";
    o.port = port;
    o.trace = 0;
    o.ask = user.ask();
    result = socketsSync(o);
  });
  Socket desktop = acceptTcp(listener.fd(), 5000);
  ASSERT_TRUE(desktop.valid());
  uint8_t done[4];
  writeLe32(done, kSyncDone);
  sendAll(desktop.fd(), done, 4, 1000);
  uint8_t echo[4] = {};
  EXPECT_EQ(recvAll(desktop.fd(), echo, 4, 5000), 4u);
  handheld.join();
  EXPECT_EQ(result, 1);
  // The literal pins the number on the wire; a comparison with the constant would pass whatever
  // its value.
  EXPECT_EQ(readLe32(echo), 99u);
  // socketsSync leaves the store closed, so code that needs records afterwards must open it again.
  EXPECT_FALSE(CbStoreIsOpen());

  // Nobody listening: the connect fails after its attempts, with its message.
  listener.close();
  SyncOptions o;
  o.host = "127.0.0.1";
  o.port = port;
  // Two attempts with no pause between them let the failure come at once.
  o.connectAttempts = 2;
  o.retryPauseMs = 0;
  o.ask = user.ask();
  EXPECT_EQ(socketsSync(o), 0);
  EXPECT_TRUE(user.saw(u"connect() - FAILED"));
}

}  // namespace
}  // namespace cb::test
