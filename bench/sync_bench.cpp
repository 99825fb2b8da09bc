// A full backup and a full restore of a large store over the sync link on loopback, next to
// the floor: the same requests answered from memory by a trivial server. The desktop's own link
// and image code is compiled in, so the requests are exactly the ones the desktop makes.
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "../tools/desktop/desktop_link.cpp"
#include "../tools/desktop/store_image.cpp"
#include "platform/database.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/gps_record.h"
#include "records/note_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "sync/desktop_sync.h"
#include "sync/sync_protocol.h"

namespace cb {
namespace {

using desktop::Bytes;
using desktop::StoreImage;

// The returned id is what a round keeps as its link to the note.
uint32_t addNote(const std::string& text) {
  std::string bytes = noteBytes(0, text);
  uint32_t id = 0;
  CbNewRecord(kNoteDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &id, 1);
  return id;
}

// Records that others point to are stored first, because their new ids go into the parent before
// it is stored: GPS before course, and game set, extra shots and note before round. One batch
// covers the whole fill.
void fillStore(int courses, int rounds) {
  CbBeginBatch();
  std::vector<uint32_t> courseIds;
  for (int c = 0; c < courses; ++c) {
    CourseRecord course{};
    std::snprintf(course.name, sizeof course.name, "Course %d", c);
    for (int h = 0; h < 18; ++h) course.par[0][h] = 4;
    GpsRecord gps{};
    gps.holes[c % 18].centerOfGreen.latHemisphere = kNorth;
    CbNewRecord(kGpsDb, &gps, sizeof gps, &course.gpsId, 1);
    // A course that was not saved still takes a place in the list, with id 0, so the list length
    // stays equal to courses.
    courseIds.push_back(isSaved(addCourse(course)) ? course.id : 0);
  }
  for (int r = 0; r < rounds; ++r) {
    RoundRecord round{};
    // Rounds are dealt over the courses in turn: with 500 courses and 2,000 rounds, each course
    // gets four. The remainder needs at least one course.
    round.courseId = courseIds[r % courseIds.size()];
    round.slots[0].playerId = kOwnerId;
    // Scores run from 3 to 6 and shift by one with each round: round 0 starts 3, 4, 5, 6, 3 and
    // round 1 starts 4, 5, 6, 3.
    for (int h = 0; h < 18; ++h) round.slots[0].gross[h] = static_cast<uint8_t>(3 + (r + h) % 4);
    GameSet set;
    set.entries.resize(3);
    std::vector<uint8_t> bytes = gameSetBytes(set);
    CbNewRecord(kGameDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &round.gameSetId, 1);
    // Must match the three entries put into the set above.
    round.gameCount = 3;
    MoreShotsRecord shots{};
    CbNewRecord(kMoreShotsDb, &shots, sizeof shots, &round.slots[0].moreShotsId, 1);
    round.noteId = addNote("Round " + std::to_string(r) + ": windy on the back nine");
    uint32_t id = 0;
    CbNewRecord(kRoundDb, &round, sizeof round, &id, 1);
  }
  CbCommitBatch();
}

// Answers the desktop's requests from an image in memory.
void serveFromMemory(int fd, const StoreImage& image) {
  // The maps hold pointers into image, which must outlive this call and stay unchanged. GPS, shot
  // and game records are keyed by the little-endian id in their first four bytes; notes carry
  // their id beside the text.
  std::map<uint32_t, const Bytes*> gps, shots, games;
  std::map<uint32_t, const Bytes*> notes;
  for (const Bytes& b : image.gps) gps[readLe32(b.data())] = &b;
  for (const Bytes& b : image.moreShots) shots[readLe32(b.data())] = &b;
  for (const Bytes& b : image.gameSets) games[readLe32(b.data())] = &b;
  for (const auto& n : image.notes) notes[n.id] = &n.text;
  Bytes out;
  // Replies are gathered in out and sent in one go after the switch.
  auto u32 = [&](uint32_t v) {
    uint8_t b[4];
    writeLe32(b, v);
    out.insert(out.end(), b, b + 4);
  };
  // A short read gives an empty result, which the command loop takes as the end of the session.
  auto read = [&](size_t n) {
    Bytes b(n);
    return recvAll(fd, b.data(), n, -1) == n ? b : Bytes();
  };
  // A list has no count ahead of it; a record of zeros, size bytes long, marks its end.
  auto all = [&](const std::vector<Bytes>& list, size_t size) {
    for (const Bytes& b : list) out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), size, 0);
  };
  for (;;) {
    Bytes c = read(4);
    if (c.empty()) return;
    uint32_t command = readLe32(c.data());
    // Each call takes the next four bytes off the stream, so the number and order of calls must
    // follow the layout of the request.
    auto id = [&] { return readLe32(read(4).data()); };
    switch (command) {
      case kSendDbId:
        out.insert(out.end(), image.databaseId.begin(), image.databaseId.end());
        break;
      case kSendAllPlayers:
        all(image.players, kSyncPlayerSize);
        break;
      case kSendAllCourses:
        all(image.courses, kSyncCourseSize);
        break;
      case kSendAllRounds:
        all(image.rounds, kSyncRoundSize);
        break;
      // The text goes out behind its length, and an unknown id is answered with length 0.
      case kSendOneNotes: {
        auto n = notes.find(id());
        if (n == notes.end()) {
          u32(0);
        } else {
          u32(static_cast<uint32_t>(n->second->size()));
          out.insert(out.end(), n->second->begin(), n->second->end());
        }
        break;
      }
      // These records are sent without a length ahead of them, unlike notes and game sets.
      case kSendOneGps:
      case kSendOneMoreShots: {
        auto& map = command == kSendOneGps ? gps : shots;
        auto r = map.find(id());
        if (r != map.end()) out.insert(out.end(), r->second->begin(), r->second->end());
        break;
      }
      case kSendOneGame: {
        auto g = games.find(id());
        u32(g == games.end() ? 0 : static_cast<uint32_t>(g->second->size()));
        if (g != games.end()) out.insert(out.end(), g->second->begin(), g->second->end());
        break;
      }
      case kSendDeleteDb:
        u32(1);
        break;
      case kSendDeletePlayers:
        u32(1);
        break;
      // Pushed records are read in full and dropped. Reading the exact size keeps the stream in
      // step, so that the next four bytes are again a command, and image stays as it was for later
      // runs.
      case kRecvOnePlayer:
        read(kSyncPlayerSize);
        break;
      case kRecvOneCourse:
        read(kSyncCourseSize);
        break;
      case kRecvOneRound:
        read(kSyncRoundSize);
        break;
      case kRecvOneGps:
        read(kSyncGpsSize);
        break;
      case kRecvOneMoreShots:
        read(kSyncMoreShotsSize);
        break;
      // The first id() takes the note's id and the second its length, which says how many bytes of
      // text follow.
      case kRecvOneNote:
        id();
        read(id());
        break;
      case kRecvOneGame:
        read(id());
        break;
      case kRecvDbId:
        read(8);
        break;
      case kRecvHighestId:
        id();
        break;
      case kSyncDone:
        u32(kSyncDone);
        break;
      default:
        break;
    }
    // Commands that only deliver data leave out empty and get no reply.
    if (!out.empty()) {
      sendAll(fd, out.data(), out.size(), -1);
      out.clear();
    }
    // Checked after the send, so that the desktop still gets its answer to the closing command.
    if (command == kSyncDone) return;
  }
}

// One session: the server on its own thread, the desktop's work timed on this one.
template <typename Server, typename Work>
double timed(Server server, Work work) {
  // Port 0 lets the system choose a free port, which listenTcp reports back. Connecting before
  // accepting works on one thread because the listening socket queues the connection.
  uint16_t port = 0;
  Socket listener = listenTcp("127.0.0.1", 0, 1, &port);
  Socket client = connectTcp(htonl(INADDR_LOOPBACK), port, 2000);
  Socket served = acceptTcp(listener.fd(), 2000);
  std::thread thread([&] { server(served.fd()); });
  // The clock starts once the connection stands, so its setup is not counted, while the closing
  // done() is. The time is taken before the join, which leaves out the server thread's own winding
  // down.
  auto start = std::chrono::steady_clock::now();
  desktop::DesktopLink link(std::move(client), 60000);
  bool ok = work(link) && link.done();
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The thread uses server and served by reference, so it must end before they go out of scope.
  thread.join();
  if (!ok) {
    std::fprintf(stderr, "sync_bench: a session failed: %s\n", link.error().c_str());
    std::exit(1);
  }
  return ms;
}

}  // namespace
}  // namespace cb

int main() {
  using namespace cb;
  std::string folder = (std::filesystem::temp_directory_path() / "cb-sync-bench.XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 1;
  setDataFolder(folder);
  CbOpenGolfDatabases(nullptr);
  fillStore(500, 2000);
  auto quiet = [](const std::string&) {};
  // The real server side of the sync, run on timed's second thread against the open store. Its
  // showText does nothing, so no message holds up the session.
  auto handheld = [](int fd) {
    SyncSession session;
    session.fd = fd;
    session.timeoutMs = 60000;
    session.ask.showText = [](std::u16string_view, std::u16string_view, AskIcon) {};
    socketsServe(session);
  };

  desktop::StoreImage image;
  // Starting values far above a real time, so that the first run replaces them; the best of three
  // runs is kept for each figure.
  double backup = 1e9, backupFloor = 1e9, restore = 1e9, restoreFloor = 1e9;
  for (int run = 0; run < 3; ++run) {
    desktop::StoreImage got;
    // The backup comes first because its result becomes the image that the memory server answers
    // from and that both restores push.
    backup = std::min(backup, timed(handheld, [&](desktop::DesktopLink& l) {
                        return desktop::fetchImage(l, got, quiet);
                      }));
    image = got;
    desktop::StoreImage floorImage;
    backupFloor = std::min(backupFloor, timed([&](int fd) { serveFromMemory(fd, image); },
                                              [&](desktop::DesktopLink& l) {
                                                return desktop::fetchImage(l, floorImage, quiet);
                                              }));
    std::string error;
    // The restore goes into the same store the image was fetched from, so the next run's backup
    // reads what this one restored.
    restore = std::min(restore, timed(handheld, [&](desktop::DesktopLink& l) {
                         return desktop::pushImage(l, image, quiet, &error);
                       }));
    restoreFloor =
        std::min(restoreFloor, timed([&](int fd) { serveFromMemory(fd, image); },
                                     [&](desktop::DesktopLink& l) {
                                       return desktop::pushImage(l, image, quiet, &error);
                                     }));
  }
  std::printf(
      "store: %zu courses, %zu gps, %zu rounds, %zu game sets, %zu shot records, %zu notes\n",
      image.courses.size(), image.gps.size(), image.rounds.size(), image.gameSets.size(),
      image.moreShots.size(), image.notes.size());
  std::printf("full backup:  %8.1f ms   floor (memory server) %8.1f ms   ratio %.2f\n", backup,
              backupFloor, backup / backupFloor);
  std::printf("full restore: %8.1f ms   floor (memory server) %8.1f ms   ratio %.2f\n", restore,
              restoreFloor, restore / restoreFloor);
  std::printf("\nTarget: a full restore within 1.3x of the floor.\n");
  // The store is closed before its folder is removed.
  CbCloseGolfDatabases();
  closeStoreConnection();
  std::filesystem::remove_all(folder);
  return 0;
}
