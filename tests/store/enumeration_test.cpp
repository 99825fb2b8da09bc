// Enumerations over many records: every record once, in insertion order, with its own body; and
// what the program does in the middle of one (lookups, rewrites, deletions, additions, a batch
// that is rolled back) shows in the records still to come exactly as the store holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "platform/database.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Bodies of varied sizes, so that pages end on both their row and their byte limits, and a fill
// that tells the record and its version apart.
std::vector<uint8_t> bodyOf(int index, uint8_t version) {
  std::vector<uint8_t> b(static_cast<size_t>(4 + (index * 397) % 5300), 0);
  for (size_t i = 4; i < b.size(); ++i) b[i] = static_cast<uint8_t>(index * 31 + version + i);
  return b;
}

struct Seen {
  uint32_t id;
  std::vector<uint8_t> body;
};

class EnumerationTest : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    ASSERT_EQ(CbBeginBatch(), 1);
    for (int i = 0; i < kRecords; ++i) {
      std::vector<uint8_t> b = bodyOf(i, 0);
      uint32_t id = 0;
      ASSERT_EQ(CbNewRecord(kGpsDb, b.data(), static_cast<uint32_t>(b.size()), &id, 1), 1);
      ids.push_back(id);
      expected[id] = b;
    }
    ASSERT_EQ(CbCommitBatch(), 1);
  }

  // The next record of the enumeration (first when first), or nothing at its end.
  std::optional<Seen> step(bool first = false) {
    std::vector<uint8_t> buffer(6000, 0xEE);
    uint32_t id = 0, size = 0, position = 0;
    int more = first ? CbFirstRecord(kGpsDb, buffer.data(), 6000, &id, &position, &size)
                     : CbNextRecord(kGpsDb, buffer.data(), 6000, &id, &position, &size);
    if (!more) {
      EXPECT_EQ(position, 0u);
      return std::nullopt;
    }
    EXPECT_NE(position, 0u);
    buffer.resize(size);
    return Seen{id, buffer};
  }

  static constexpr int kRecords = 1500;
  std::vector<uint32_t> ids;
  std::map<uint32_t, std::vector<uint8_t>> expected;
};

TEST_F(EnumerationTest, EveryRecordOnceInOrderWithItsBody) {
  size_t n = 0;
  for (auto r = step(true); r; r = step(), ++n) {
    ASSERT_LT(n, ids.size());
    EXPECT_EQ(r->id, ids[n]);
    EXPECT_EQ(r->body, expected[r->id]) << "record " << n;
  }
  EXPECT_EQ(n, ids.size());
  // Starting again after part of a pass starts from the first record.
  ASSERT_TRUE(step(true));
  ASSERT_TRUE(step());
  EXPECT_EQ(step(true)->id, ids[0]);
  // A buffer smaller than the body gets its beginning; the stored size is told whole.
  uint8_t small[8] = {};
  uint32_t id = 0, size = 0;
  ASSERT_EQ(CbFirstRecord(kGpsDb, small, sizeof small, &id, nullptr, &size), 1);
  ASSERT_EQ(CbNextRecord(kGpsDb, small, sizeof small, &id, nullptr, &size), 1);
  EXPECT_EQ(size, expected[ids[1]].size());
  EXPECT_EQ(std::memcmp(small, expected[ids[1]].data(), sizeof small), 0);
}

TEST_F(EnumerationTest, LookupsInTheMiddleLeaveItWhereItWas) {
  size_t n = 0;
  for (auto r = step(true); r; r = step(), ++n) {
    ASSERT_EQ(r->id, ids[n]);
    if (n % 97 == 5) {
      // Records behind, ahead (in the part already read ahead) and far ahead, and another
      // database enumerated meanwhile.
      for (size_t other : {n - 3, n + 2, n + 700}) {
        if (other >= ids.size()) continue;
        std::vector<uint8_t> b(6000);
        ASSERT_EQ(CbReadRecord(kGpsDb, b.data(), 6000, ids[other]), 1);
        EXPECT_TRUE(CbFindRecord(kGpsDb, ids[other]));
        EXPECT_TRUE(CbReadRecordCopy(kGpsDb, ids[other]));
      }
      uint8_t owner[46];
      uint32_t ownerId = 0;
      EXPECT_EQ(CbFirstRecord(kPlayerDb, owner, sizeof owner, &ownerId), 1);
      EXPECT_EQ(CbRecordCount(kGpsDb), ids.size());
    }
  }
  EXPECT_EQ(n, ids.size());
}

TEST_F(EnumerationTest, WritesInTheMiddleShowInTheRecordsStillToCome) {
  std::vector<uint32_t> order;
  std::vector<uint32_t> added;
  size_t n = 0;
  for (auto r = step(true); r; r = step(), ++n) {
    order.push_back(r->id);
    EXPECT_EQ(r->body, expected[r->id]) << "record " << n << " id " << r->id;
    const auto at = std::find(ids.begin(), ids.end(), r->id) - ids.begin();
    if (n % 211 == 3 && static_cast<size_t>(at) + 3 < ids.size()) {
      // The next record rewritten, the one after deleted, the current one rewritten (it is not
      // seen again), and a record added (it comes at the end).
      const uint32_t next = ids[static_cast<size_t>(at) + 1];
      const uint32_t gone = ids[static_cast<size_t>(at) + 2];
      std::vector<uint8_t> changed = bodyOf(static_cast<int>(at) + 1, 99);
      ASSERT_EQ(CbUpdateRecord(kGpsDb, changed.data(), static_cast<uint32_t>(changed.size()), next),
                1);
      expected[next] = changed;
      ASSERT_EQ(CbDeleteRecord(kGpsDb, gone), 1);
      expected.erase(gone);
      std::vector<uint8_t> again = bodyOf(static_cast<int>(at), 7);
      ASSERT_EQ(CbUpdateRecord(kGpsDb, again.data(), static_cast<uint32_t>(again.size()), r->id),
                1);
      std::vector<uint8_t> fresh = bodyOf(static_cast<int>(n) + 5000, 1);
      uint32_t id = 0;
      ASSERT_EQ(CbNewRecord(kGpsDb, fresh.data(), static_cast<uint32_t>(fresh.size()), &id, 1), 1);
      expected[id] = fresh;
      added.push_back(id);
    }
  }
  // Every record left, once each: the originals that were not deleted, then the added ones.
  std::vector<uint32_t> want;
  for (uint32_t id : ids)
    if (expected.count(id)) want.push_back(id);
  want.insert(want.end(), added.begin(), added.end());
  EXPECT_EQ(order, want);
  EXPECT_FALSE(added.empty());
}

TEST_F(EnumerationTest, ABatchRolledBackTakesItsChangesOutOfTheRest) {
  auto r = step(true);
  for (int i = 0; i < 40; ++i) r = step();
  ASSERT_TRUE(r);
  const uint32_t later = ids[65];
  ASSERT_EQ(CbBeginBatch(), 1);
  std::vector<uint8_t> changed = bodyOf(65, 50);
  ASSERT_EQ(CbUpdateRecord(kGpsDb, changed.data(), static_cast<uint32_t>(changed.size()), later),
            1);
  std::vector<uint8_t> fresh = bodyOf(9000, 1);
  uint32_t freshId = 0;
  ASSERT_EQ(CbNewRecord(kGpsDb, fresh.data(), static_cast<uint32_t>(fresh.size()), &freshId, 1), 1);
  // Steps inside the batch read ahead past the changed record (pages of 1, 2, 4, 8 and 16 rows
  // after the writes), with the batch's changes.
  size_t n = 41;
  for (; n < 58; ++n) {
    r = step();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, ids[n]);
  }
  CbAbortBatch();
  for (r = step(); r; r = step(), ++n) {
    ASSERT_LT(n, ids.size()) << "the record added in the batch came back";
    EXPECT_EQ(r->id, ids[n]);
    EXPECT_EQ(r->body, expected[r->id]) << "record " << n;
  }
  EXPECT_EQ(n, ids.size());
}

// SQLite made to hand out rows of unordered statements backwards (a pragma any connection may
// set) changes nothing an enumeration gives.
TEST_F(EnumerationTest, ReversedUnorderedSelectsChangeNothing) {
  ASSERT_TRUE(execSql(storeConnection(), "PRAGMA reverse_unordered_selects = 1"));
  size_t n = 0;
  for (auto r = step(true); r; r = step(), ++n) {
    ASSERT_LT(n, ids.size());
    ASSERT_EQ(r->id, ids[n]);
    EXPECT_EQ(r->body, expected[r->id]) << "record " << n;
  }
  EXPECT_EQ(n, ids.size());
  ASSERT_TRUE(execSql(storeConnection(), "PRAGMA reverse_unordered_selects = 0"));
}

// A pass over the whole database: the same records, order and bodies as an enumeration, and it
// stops where its visitor says.
TEST_F(EnumerationTest, APassSeesWhatAnEnumerationSeesAndStopsWhenAsked) {
  std::vector<Seen> seen;
  ASSERT_EQ(forEachRecord(kGpsDb,
                          [&](uint32_t id, const void* body, uint32_t size) {
                            const auto* b = static_cast<const uint8_t*>(body);
                            seen.push_back({id, std::vector<uint8_t>(b, b + size)});
                            return true;
                          }),
            1);
  ASSERT_EQ(seen.size(), ids.size());
  for (size_t n = 0; n < seen.size(); ++n) {
    EXPECT_EQ(seen[n].id, ids[n]);
    EXPECT_EQ(seen[n].body, expected[ids[n]]) << "record " << n;
  }
  int visited = 0;
  EXPECT_EQ(forEachRecord(kGpsDb, [&](uint32_t, const void*, uint32_t) { return ++visited < 10; }),
            1);
  EXPECT_EQ(visited, 10);
  // An empty database, and one that is not there.
  EXPECT_EQ(forEachRecord(kAdDb, [](uint32_t, const void*, uint32_t) { return true; }), 1);
  EXPECT_EQ(forEachRecord(kStoreCount, [](uint32_t, const void*, uint32_t) { return true; }), 0);
}

// The visitor may read (lookups, an enumeration, another pass) but nothing it tries to change
// lands, nor may it close the store under the pass; afterwards the store takes changes again.
TEST_F(EnumerationTest, APassReadsButNothingIsWrittenUnderIt) {
  std::vector<std::string> wrote;
  size_t inner = 0;
  uint32_t counterBefore = 0;
  ASSERT_EQ(CbReadUniqueId(&counterBefore), 1);
  int visited = 0;
  ASSERT_EQ(forEachRecord(kGpsDb,
                          [&](uint32_t id, const void*, uint32_t size) {
                            if (visited++ != 100) return true;
                            std::vector<uint8_t> b(6000);
                            EXPECT_EQ(CbReadRecord(kGpsDb, b.data(), 6000, ids[700]), 1);
                            uint32_t key = 0;
                            EXPECT_EQ(CbFirstRecord(kGpsDb, b.data(), 6000, &key), 1);
                            EXPECT_EQ(key, ids[0]);
                            forEachRecord(kGpsDb, [&](uint32_t, const void*, uint32_t) {
                              ++inner;
                              return true;
                            });
                            std::vector<uint8_t> other = bodyOf(3, 42);
                            const auto n = static_cast<uint32_t>(other.size());
                            uint32_t fresh = 0, given = 40000;
                            if (CbUpdateRecord(kGpsDb, other.data(), n, id))
                              wrote.push_back("update");
                            if (CbNewRecord(kGpsDb, other.data(), n, &fresh, 1))
                              wrote.push_back("new");
                            if (CbNewRecord(kGpsDb, other.data(), n, &given, 0))
                              wrote.push_back("given");
                            if (CbDeleteRecord(kGpsDb, ids[5])) wrote.push_back("delete");
                            if (CbBeginBatch()) wrote.push_back("batch");
                            if (CbSetUniqueId(5)) wrote.push_back("counter");
                            if (writeDwordSetting(kStartupRoundValue, 99))
                              wrote.push_back("setting");
                            if (CbEmptyGolfDatabases()) wrote.push_back("empty");
                            if (closeStoreConnection()) wrote.push_back("close");
                            EXPECT_EQ(size, expected[id].size());
                            return true;
                          }),
            1);
  EXPECT_EQ(visited, static_cast<int>(ids.size()));
  EXPECT_EQ(inner, ids.size());
  EXPECT_EQ(wrote, std::vector<std::string>{});
  uint32_t counterAfter = 0;
  ASSERT_EQ(CbReadUniqueId(&counterAfter), 1);
  EXPECT_EQ(counterAfter, counterBefore);
  size_t n = 0;
  for (auto r = step(true); r; r = step(), ++n) EXPECT_EQ(r->body, expected[r->id]);
  EXPECT_EQ(n, ids.size());
  std::vector<uint8_t> b = bodyOf(1, 9);
  EXPECT_EQ(CbUpdateRecord(kGpsDb, b.data(), static_cast<uint32_t>(b.size()), ids[1]), 1);
}

// The databases share the store, so a database's records may lie in one stretch, alternate with
// another's, come in runs, be scattered thinly or start after a long run of another's; and the
// golfer's changes between two steps leave gaps (deletions), move records on (rewrites) and add
// to either database. Whatever the layout, each step gives the next record the store holds now,
// as a plain list of every record in insertion order says.
class EnumerationLayoutTest : public test::TempStoreTest {};

TEST_F(EnumerationLayoutTest, EveryLayoutWithChangesBetweenSteps) {
  struct Layout {
    const char* name;
    bool (*ours)(int i);  // record i goes to the enumerated database, else to the other
  };
  const Layout layouts[] = {
      {"alone", [](int) { return true; }},
      {"two in three", [](int i) { return i % 3 != 0; }},
      {"runs", [](int i) { return i % 190 < 150; }},
      {"scattered", [](int i) { return i % 53 == 0; }},
      {"after a long run of the other's", [](int i) { return i >= 1200; }},
  };
  constexpr int kOurs = kRoundDb, kOther = kGameDb, kCount = 1600;
  struct Entry {
    int db;
    uint32_t id;
    std::vector<uint8_t> body;
    bool alive = true;
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    ASSERT_EQ(CbEmptyGolfDatabases(), 1);
    std::vector<Entry> all;  // every record in insertion order, the model of the store
    auto add = [&](int db, int index, uint8_t version) {
      std::vector<uint8_t> b = bodyOf(index, version);
      uint32_t id = 0;
      ASSERT_EQ(CbNewRecord(db, b.data(), static_cast<uint32_t>(b.size()), &id, 1), 1);
      std::memcpy(b.data(), &id, 4);  // the store writes the id into the body
      all.push_back({db, id, b});
    };
    ASSERT_EQ(CbBeginBatch(), 1);
    for (int i = 0; i < kCount; ++i) add(layout.ours(i) ? kOurs : kOther, i, 0);
    ASSERT_EQ(CbCommitBatch(), 1);

    // The model positions of db's records from position from on, up to n of them.
    auto ahead = [&](size_t from, int db, size_t n) {
      std::vector<size_t> found;
      for (size_t k = from; k < all.size() && found.size() < n; ++k) {
        if (all[k].alive && all[k].db == db) found.push_back(k);
      }
      return found;
    };
    std::mt19937 rng(7);
    size_t at = 0;  // the model position of the record seen last
    bool started = false;
    for (int steps = 0;; ++steps) {
      std::vector<uint8_t> buffer(6000, 0xEE);
      uint32_t id = 0, size = 0;
      const int more = !started ? CbFirstRecord(kOurs, buffer.data(), 6000, &id, nullptr, &size)
                                : CbNextRecord(kOurs, buffer.data(), 6000, &id, nullptr, &size);
      const std::vector<size_t> next = ahead(started ? at + 1 : 0, kOurs, 1);
      started = true;
      if (next.empty()) {
        EXPECT_EQ(more, 0) << "step " << steps << " gave id " << id;
        break;
      }
      ASSERT_EQ(more, 1) << "step " << steps;
      at = next[0];
      ASSERT_EQ(id, all[at].id) << "step " << steps;
      buffer.resize(size);
      ASSERT_EQ(buffer, all[at].body) << "step " << steps;
      if (steps % 29 != 11) continue;
      // A change between two steps, now to this database, now to the other.
      const int db = rng() % 3 == 0 ? kOther : kOurs;
      switch (rng() % 5) {
        case 0:  // a few deleted just ahead, leaving a gap
          for (size_t k : ahead(at + 1, db, 1 + rng() % 40)) {
            ASSERT_EQ(CbDeleteRecord(db, all[k].id), 1);
            all[k].alive = false;
          }
          break;
        case 1:  // a few ahead rewritten
          for (size_t k : ahead(at + 1, db, 1 + rng() % 30)) {
            std::vector<uint8_t> b = bodyOf(static_cast<int>(k), 9);
            std::memcpy(b.data(), &all[k].id, 4);
            ASSERT_EQ(CbUpdateRecord(db, b.data(), static_cast<uint32_t>(b.size()), all[k].id), 1);
            all[k].body = b;
          }
          break;
        case 2:  // added: it comes at the end
          add(db, static_cast<int>(all.size()), 3);
          break;
        case 3: {  // added and deleted inside a batch that is rolled back: nothing changes
          ASSERT_EQ(CbBeginBatch(), 1);
          std::vector<uint8_t> b = bodyOf(1, 5);
          uint32_t fresh = 0;
          ASSERT_EQ(CbNewRecord(db, b.data(), static_cast<uint32_t>(b.size()), &fresh, 1), 1);
          for (size_t k : ahead(at + 1, db, 5)) ASSERT_EQ(CbDeleteRecord(db, all[k].id), 1);
          CbAbortBatch();
          break;
        }
        default:  // only a lookup
          for (size_t k : ahead(at + 1, db, 3)) EXPECT_TRUE(CbFindRecord(db, all[k].id));
          break;
      }
    }
  }
}

}  // namespace
}  // namespace cb
