// Beaming between two stores over real loopback sockets: the transfer is built from the sending
// store, then the receiving store is opened and takes it through discovery and the stream.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "infrared/beam_session.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "records/game_record.h"
#include "records/note_record.h"
#include "store/store.h"
#include "support/recording_ask.h"
#include "support/temp_store.h"
#include "sync/sample_records.h"

namespace cb::test {
namespace {

// The waiting screen, scripted: it stays up for maxPumps turns, then the user cancels.
class ScriptedScreen : public BeamUi {
 public:
  // A screen takes part in one episode only: once up_ is false nothing raises it again. The
  // default of 4000 turns bounds an episode whose other side never answers.
  explicit ScriptedScreen(int maxPumps = 4000) : maxPumps_(maxPumps) {}
  bool waiting() override { return up_; }
  void pump() override {
    // The count rises before the test, so with maxPumps 3 the screen is still up after the second
    // call and down after the third.
    if (++pumps_ >= maxPumps_) up_ = false;
  }
  void showProgress(const std::u16string& text) override { progress = text; }
  // Returns at once instead of blocking for a user, and lowers the screen as a closing user would.
  // closeShown lets a test tell an episode that reached its end from one that stopped quietly.
  void waitForClose() override {
    closeShown = true;
    up_ = false;
  }
  Ask ask() override { return user.ask(); }
  void roundsChanged() override { roundListRefreshed = true; }

  RecordingAsk user;  // what the episode told the user
  std::u16string progress;
  bool closeShown = false;
  bool roundListRefreshed = false;

 private:
  std::atomic<bool> up_{true};
  int pumps_ = 0;
  int maxPumps_;
};

// A port free for both halves of a receiver, TCP and UDP.
uint16_t freePort() {
  // The system picks a free TCP port, then the same number is tried for UDP; if that half is
  // taken, the next round starts with a new number. Nothing holds the port after the return, so
  // another program can still take it before the receiver binds.
  for (;;) {
    uint16_t port = 0;
    Socket probe = listenTcp("127.0.0.1", 0, 1, &port);
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The result is kept first because the descriptor must be closed whether the loop returns or
    // goes round again.
    const bool free = ::bind(udp, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    ::close(udp);
    if (free) return port;
  }
}

// Both stores live in one process and only one is open at a time, because the data folder is
// global. A transfer therefore has to be built while the sending store is open, and it must carry
// all that the receiving store needs.
class BeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.listenHost = "127.0.0.1";
    config.peer = "127.0.0.1";
    config.port = freePort();
    // Each test starts in the sending store, so sample records added before any switch belong to
    // the sender.
    use(sender);
  }
  // Runs before the TempDir members are destroyed, so the databases are closed while their folders
  // still exist.
  void TearDown() override {
    CbCloseGolfDatabases();
    closeStoreConnection();
  }
  // The old store is closed before the folder changes, and the new one opened after. Coming back
  // to a folder finds its earlier records again, which the tests that beam twice rely on. A failed
  // ASSERT leaves only this function; the caller goes on.
  void use(const TempDir& dir) {
    CbCloseGolfDatabases();
    closeStoreConnection();
    setDataFolder(dir.path());
    ASSERT_EQ(CbOpenGolfDatabases(nullptr), 1);
  }
  // Receives in the receiving store while the transfer goes out as the sending device sends it.
  BeamOutcome beam(const BeamTransfer& transfer, std::vector<std::u16string>* messages = nullptr) {
    // The receiving store stays open after the return, so record counts taken after beam() are the
    // receiver's.
    use(receiver);
    ScriptedScreen receiving, sending;
    BeamOutcome received = BeamOutcome::failed;
    std::thread receiverThread([&] { received = receiveBeam(receiving, config); });
    // An EXPECT and not an ASSERT: returning early would destroy a thread that is still joinable,
    // which ends the process. The outcome in received is read only after the join, when the other
    // thread has finished writing it.
    EXPECT_EQ(sendBeam(transfer, sending, config), BeamOutcome::done);
    receiverThread.join();
    EXPECT_EQ(receiving.progress, u"Established infrared connection.");
    EXPECT_TRUE(receiving.closeShown);
    // The sender's messages follow the receiver's in one list, so a test that expects exactly one
    // message also checks that the sender said nothing.
    if (messages != nullptr) {
      *messages = receiving.user.texts();
      for (const std::u16string& t : sending.user.texts()) messages->push_back(t);
    }
    return received;
  }
  // Sends raw bytes to a waiting receiver, then closes the link.
  std::vector<std::u16string> receiveRaw(const std::vector<uint8_t>& bytes) {
    use(receiver);
    // A port of its own each time: between two episodes another program may have taken the
    // last one's UDP half, and a receiver that cannot bind gives up without a word.
    config.port = freePort();
    ScriptedScreen receiving;
    std::thread receiverThread([&] { receiveBeam(receiving, config); });
    Socket link;
    // The receiver's thread may not be listening yet, so discovery and connection are tried up to
    // 200 times, each time with a new probe.
    for (int i = 0; i < 200 && !link.valid(); ++i) {
      BeamSender probe;
      BeamDevice device;
      probe.open(config);
      if (probe.discover(50, &device) == 1) link = connectTcp(device.address, device.port, 2000);
    }
    EXPECT_TRUE(link.valid());
    sendAll(link.fd(), bytes.data(), bytes.size(), 2000);
    // Closed before the join, so a receiver still expecting bytes meets the end of the stream and
    // not a silent open link.
    link.close();
    receiverThread.join();
    return receiving.user.texts();
  }

  // One configuration serves both sides: the receiver listens on listenHost, the sender looks for
  // peer, and both use the same port number.
  BeamConfig config;
  TempDir sender, receiver;
};

TEST_F(BeamTest, ACourseBeamedTwiceIsStoredOnceAndADifferentOneIsRenamed) {
  uint32_t links = addSampleCourse("Links", 1, true, true);
  CourseRecord course{};
  loadCourse(links, course);
  BeamTransfer same = courseTransfer(course);
  EXPECT_EQ(same.version, 3);
  EXPECT_EQ(same.payload.size(), 5860u);
  course.length[0][3] += 10;  // same name, other contents
  BeamTransfer other = courseTransfer(course);

  std::vector<std::u16string> said;
  // The first pass stores the course and its GPS record; the second finds them there and adds
  // nothing, yet the user reads the same message.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(beam(same, &said), BeamOutcome::done);
    EXPECT_EQ(said, std::vector<std::u16string>{u"Links\n\nGolf course received."});
    EXPECT_EQ(CbRecordCount(kCourseDb), 1u);
    EXPECT_EQ(CbRecordCount(kGpsDb), 1u);
  }
  // The second pass has to recognise the course already renamed to Links[1]; otherwise a third
  // record would appear.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(beam(other, &said), BeamOutcome::done);
    EXPECT_EQ(said, std::vector<std::u16string>{u"Links[1]\n\nGolf course received."});
    EXPECT_EQ(CbRecordCount(kCourseDb), 2u);
  }
  // The received course keeps its GPS record, not its notes.
  CourseRecord stored{};
  uint32_t id = 0;
  CbFirstRecord(kCourseDb, &stored, sizeof stored, &id);
  EXPECT_NE(stored.gpsId, 0u);
  // Note ids belong to the sender's store and would point at nothing, or at some other note, in
  // this one.
  EXPECT_EQ(stored.courseNoteId, 0u);
  EXPECT_EQ(stored.holeNoteId[4], 0u);
  EXPECT_EQ(CbRecordCount(kNoteDb), 0u);
}

TEST_F(BeamTest, ARoundBringsItsPlayersGamesShotsAndNoteRemapped) {
  uint32_t links = addSampleCourse("Links", 1, false, false);
  uint32_t amy = addSamplePlayer("Amy Alder", "AMY", true);
  uint32_t bob = addSamplePlayer("Bob Birch", "BOB", false);
  // Slots 1 and 3 are filled and slot 0 is left empty, so the checks below show that parts return
  // to their own slots and are not packed together.
  uint32_t roundId = addSampleRound(links, {{1, amy}, {3, bob}}, 2, true, true, 1);
  RoundRecord sent{};
  loadRound(roundId, sent);
  CourseRecord course{};
  loadCourse(links, course);
  BeamTransfer courseOnly = courseTransfer(course);
  std::optional<BeamTransfer> transfer = roundTransfer(roundId);
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->version, 2);  // shot records, no GPS
  MoreShotsRecord shots3{};
  CbReadRecord(kMoreShotsDb, &shots3, sizeof shots3, sent.slots[3].moreShotsId);

  // The receiver has the course already and a Bob of its own.
  use(receiver);
  uint32_t receiverBob = addSamplePlayer("Bob Birch", "BOB", false);
  std::vector<std::u16string> said;
  EXPECT_EQ(beam(courseOnly), BeamOutcome::done);
  uint32_t receiverCourse = CbRecordIds(kCourseDb).at(0);
  EXPECT_EQ(beam(*transfer, &said), BeamOutcome::done);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(u" Links\n\nRound  received."), std::u16string::npos);

  ASSERT_EQ(CbRecordCount(kRoundDb), 1u);
  RoundRecord got{};
  ASSERT_EQ(loadRound(CbRecordIds(kRoundDb).at(0), got), 1);
  // The round must point at the course stored by the earlier beam, under the receiver's id, and
  // bring no second copy.
  EXPECT_EQ(got.courseId, receiverCourse);
  EXPECT_EQ(CbRecordCount(kCourseDb), 1u);
  EXPECT_EQ(got.slots[0].playerId, 0u);
  // Bob is matched to the receiver's own record, while Amy, unknown here, is added as a new
  // player.
  EXPECT_EQ(got.slots[3].playerId, receiverBob);
  PlayerRecord newAmy{};
  ASSERT_EQ(loadPlayer(got.slots[1].playerId, newAmy), 1);
  EXPECT_STREQ(newAmy.cardName, "AMY");
  EXPECT_EQ(uint32_t{newAmy.noteId}, 0u);  // copied: the field is packed
  EXPECT_EQ(std::memcmp(got.slots[1].gross, sent.slots[1].gross, 18), 0);

  auto set = CbReadRecordCopy(kGameDb, got.gameSetId);
  ASSERT_TRUE(set);
  // A 6-byte head and two games of 64 bytes each make 134 bytes.
  EXPECT_EQ(set->size(), 6u + 2 * 64);
  EXPECT_EQ((*set)[4], 2);  // capacity: the games in use
  EXPECT_EQ(got.gameCount, 2);

  MoreShotsRecord gotShots{};
  ASSERT_EQ(CbReadRecord(kMoreShotsDb, &gotShots, sizeof gotShots, got.slots[3].moreShotsId), 1);
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&gotShots) + 4,
                        reinterpret_cast<uint8_t*>(&shots3) + 4, sizeof shots3 - 4),
            0);
  EXPECT_EQ(readNote(got.noteId), std::optional<std::string>("Windy, round 1"));
  // Only the round's note arrived; the one Amy had in the sending store did not travel.
  EXPECT_EQ(CbRecordCount(kNoteDb), 1u);
}

TEST_F(BeamTest, PartsTheSenderCouldNotReadBecomeNoReference) {
  uint32_t links = addSampleCourse("Links", 1, true, false);
  uint32_t amy = addSamplePlayer("Amy Alder", "AMY", false);
  uint32_t gone = addSamplePlayer("Gone", "GON", false);
  uint32_t roundId = addSampleRound(links, {{0, amy}, {4, gone}}, 1, true, false, 2);
  RoundRecord round{};
  loadRound(roundId, round);
  // The records are deleted after the round was saved, so the round and its course still hold ids
  // that lead nowhere when the transfer is built.
  CbDeleteRecord(kPlayerDb, gone);
  CbDeleteRecord(kMoreShotsDb, round.slots[0].moreShotsId);
  CbDeleteRecord(kGameDb, round.gameSetId);
  CourseRecord course{};
  loadCourse(links, course);
  CbDeleteRecord(kGpsDb, course.gpsId);
  std::optional<BeamTransfer> transfer = roundTransfer(roundId);
  ASSERT_TRUE(transfer);
  // Still 3 although the GPS record itself is gone: a part that cannot be read does not lower the
  // version.
  EXPECT_EQ(transfer->version, 3);

  use(receiver);
  BeamStored stored;
  ASSERT_EQ(storeBeamTransfer(*transfer, &stored), WriteResult::saved);
  RoundRecord got{};
  ASSERT_EQ(loadRound(stored.id, got), 1);
  // The packed fields are copied out before comparing.
  EXPECT_EQ(uint32_t{got.slots[4].playerId}, 0u);
  EXPECT_EQ(uint32_t{got.slots[0].moreShotsId}, 0u);
  // Parts are judged one by one: slot 4 lost its player but keeps its shots, while slot 0 is the
  // other way round.
  EXPECT_NE(uint32_t{got.slots[4].moreShotsId}, 0u);
  // The count drops with the missing set, so the round does not claim games it cannot reach.
  EXPECT_EQ(got.gameCount, 0);
  EXPECT_EQ(got.gameSetId, 0u);
  EXPECT_EQ(CbRecordCount(kPlayerDb), 2u);  // the owner and Amy; no empty player
  EXPECT_EQ(CbRecordCount(kGpsDb), 0u);
}

TEST_F(BeamTest, DamagedOrForeignTransfersStoreNothing) {
  uint32_t links = addSampleCourse("Links", 1, false, false);
  uint32_t roundId = addSampleRound(links, {{0, kOwnerId}}, 3, true, true, 3);
  std::optional<BeamTransfer> round = roundTransfer(roundId);
  ASSERT_TRUE(round);
  // Lays out the header and then the payload as they go over the link. keep cuts the bytes after
  // the header is made, so the header still describes the whole transfer.
  auto wire = [](const BeamTransfer& t, size_t keep = SIZE_MAX) {
    auto head = beamHeader(t);
    std::vector<uint8_t> bytes(kBeamHeaderSize + t.payload.size());
    std::memcpy(bytes.data(), head.data(), kBeamHeaderSize);
    // With an empty payload, index kBeamHeaderSize would lie past the end of bytes.
    if (!t.payload.empty())
      std::memcpy(&bytes[kBeamHeaderSize], t.payload.data(), t.payload.size());
    if (keep < bytes.size()) bytes.resize(keep);
    return bytes;
  };
  BeamTransfer v4 = *round;
  v4.version = 4;
  BeamTransfer huge = *round;
  // One byte over the largest payload accepted for a round.
  huge.payload.resize(maxBeamPayload(kBeamRound) + 1);
  BeamTransfer lying = *round;  // says three games, carries none of them
  // The header is made from this shortened payload, so the two agree and the fault shows only when
  // the parts are taken out.
  lying.payload.resize(kRoundRecordSize + kCourseRecordSize + 100);
  std::vector<uint8_t> wrongMagic = wire(*round);
  wrongMagic[2] = 9;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char16_t* message;
  } cases[] = {
      {"version 4", wire(v4),
       u"Sorry, you are trying to receive data from a newer version of "
       u"Caddiebrain."},
      {"magic", wrongMagic,
       u"Sorry, you are trying to receive data from a newer version of "
       u"Caddiebrain."},
      {"cut short", wire(*round, 12 + 3000),
       u"The data was not received without interruption, align the infrared ports and try "
       u"again."},
      {"too long", wire(huge, 12),
       u"The data was not received without interruption, align the infrared ports and try "
       u"again."},
      {"parts missing", wire(lying),
       u"The data was not received without interruption, align the infrared ports and try "
       u"again."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(receiveRaw(c.bytes), std::vector<std::u16string>{c.message}) << c.name;
    for (int db = 0; db < kStoreCount; ++db) {
      // The one player is the owner, whom a new store already holds. All cases share the receiving
      // store, so a record left by one would also fail those after it.
      EXPECT_EQ(CbRecordCount(db), db == kPlayerDb ? 1u : 0u) << c.name << " db " << db;
    }
  }
  // A note part too short to be one spoils the whole round.
  BeamTransfer shortNote = *round;
  // The note comes last in the payload. Its text is 14 characters, so 16 bytes go: the text and
  // two bytes before it.
  shortNote.payload.resize(shortNote.payload.size() - std::strlen("Windy, round 3") - 2);
  BeamStored stored;
  EXPECT_EQ(storeBeamTransfer(shortNote, &stored), WriteResult::refused);
  EXPECT_EQ(CbRecordCount(kRoundDb), 0u);
}

TEST_F(BeamTest, CancellingBeforeAnyDeviceAnswersEndsQuietly) {
  // No receiver is running, so discovery stays unanswered until the third pump() takes the screen
  // down.
  ScriptedScreen screen(3);
  PlayerRecord player{};
  EXPECT_EQ(beamPlayer(player, screen, config), BeamOutcome::cancelled);
  EXPECT_TRUE(screen.user.said().empty());
  EXPECT_FALSE(screen.closeShown);
}

TEST_F(BeamTest, AReceiverThatCannotBindStopsWithoutAMessage) {
  // Another program holding the discovery port on the same number.
  Socket heldUdp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(config.port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(heldUdp.fd(), reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
  BeamConfig notLocal = config;
  notLocal.listenHost = "192.0.2.1";  // an address this machine does not have
  // Port 0 lets the system choose, so the held UDP port plays no part and only the address can
  // make this case fail.
  notLocal.port = 0;
  const struct {
    const char* name;
    BeamConfig config;
  } cases[] = {{"udp port taken", config}, {"address not local", notLocal}};
  for (const auto& c : cases) {
    ScriptedScreen screen;
    EXPECT_EQ(receiveBeam(screen, c.config), BeamOutcome::failed) << c.name;
    EXPECT_TRUE(screen.user.said().empty()) << c.name;
    EXPECT_FALSE(screen.closeShown) << c.name;
  }
}

// A sender connects, but the process has no descriptor left to accept it with: the receiver
// gives up without a message.
TEST_F(BeamTest, AConnectionThatCannotBeAcceptedEndsQuietly) {
  // pump() is called from within receiveBeam, which lets the test act between the moment the
  // receiver listens and the moment it accepts.
  struct FullTable : ScriptedScreen {
    uint16_t port = 0;
    Socket client;
    rlimit saved{};
    bool lowered = false;
    void pump() override {
      ScriptedScreen::pump();
      // Connecting and lowering the limit happen once; later turns only count.
      if (lowered) return;
      client = Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_port = htons(port);
      at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      // The system completes the connection from the listening queue, so this succeeds on the same
      // thread before the receiver has accepted anything.
      ASSERT_EQ(::connect(client.fd(), reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
      int next = ::dup(0);  // the lowest free descriptor: the limit ends just below it
      ::close(next);
      getrlimit(RLIMIT_NOFILE, &saved);
      rlimit full = saved;
      // The limit is one above the highest descriptor allowed. If 0 to 9 are in use, dup gives 10,
      // and a limit of 10 leaves no number for accept. Only the soft limit changes, so it can be
      // raised again.
      full.rlim_cur = static_cast<rlim_t>(next);
      lowered = setrlimit(RLIMIT_NOFILE, &full) == 0;
    }
  } screen;
  screen.port = config.port;
  BeamOutcome outcome = receiveBeam(screen, config);
  // Restored before any check, since an ASSERT could return first and leave the later tests unable
  // to open files.
  if (screen.lowered) setrlimit(RLIMIT_NOFILE, &screen.saved);
  ASSERT_TRUE(screen.lowered);
  EXPECT_EQ(outcome, BeamOutcome::failed);
  EXPECT_TRUE(screen.user.said().empty());
  EXPECT_EQ(CbRecordCount(kPlayerDb), 1u);
}

TEST_F(BeamTest, APlayerIsReceivedOnceByNameAndCardName) {
  uint32_t amy = addSamplePlayer("Amy Alder", "AMY", true);
  PlayerRecord player{};
  loadPlayer(amy, player);
  std::vector<std::u16string> said;
  // The second pass finds the same name and card name, so the count stays at 2: the owner and Amy.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(beam(playerTransfer(player), &said), BeamOutcome::done);
    EXPECT_EQ(said, std::vector<std::u16string>{u"Amy Alder\n\nPlayer received."});
    EXPECT_EQ(CbRecordCount(kPlayerDb), 2u);
  }
}

}  // namespace
}  // namespace cb::test
