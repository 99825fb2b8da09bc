#include "records/shot_record.h"

#include <cstring>

#include "records/round_record.h"
#include "store/store.h"

namespace cb {

const std::array<ClubInfo, kClubTableSize> clubTable = {{
    {0, u""},    {1, u"1W"},  {2, u"2W"},  {3, u"3W"},  {4, u"4W"},  {5, u"5W"},  {6, u"7W"},
    {7, u"9W"},  {22, u"1H"}, {23, u"2H"}, {24, u"3H"}, {25, u"4H"}, {26, u"5H"}, {27, u"6H"},
    {8, u"1I"},  {9, u"2I"},  {10, u"3I"}, {11, u"4I"}, {12, u"5I"}, {13, u"6I"}, {14, u"7I"},
    {15, u"8I"}, {16, u"9I"}, {17, u"PW"}, {18, u"UW"}, {19, u"SW"}, {20, u"LW"}, {21, u"P"},
}};

const ClubInfo* clubByCode(int code) {
  for (const ClubInfo& club : clubTable) {
    if (club.code == code) return &club;
  }
  return nullptr;
}

bool bagHasAllClubs(uint32_t clubsInBag) { return clubsInBag == 0 || (clubsInBag & 1u) != 0; }

bool clubInBag(uint32_t clubsInBag, int code) {
  if (code < 0 || code > 31) return false;
  return bagHasAllClubs(clubsInBag) || (clubsInBag & (1u << code)) != 0;
}

uint32_t bagFromClubs(const std::vector<int>& codes) {
  uint32_t bag = kPutterBit;
  for (int code : codes) {
    // Bit 0 would mean "every club"; only real clubs go in.
    if (code > 0 && code < 32 && clubByCode(code) != nullptr) bag |= 1u << code;
  }
  return bag;
}

std::vector<ClubInfo> clubChoices(uint32_t clubsInBag, int currentClub) {
  std::vector<ClubInfo> choices{clubTable[0]};
  for (size_t i = 1; i < clubTable.size(); ++i) {
    const ClubInfo& club = clubTable[i];
    if (clubInBag(clubsInBag, club.code) || club.code == currentClub) choices.push_back(club);
  }
  return choices;
}

void loadMoreShots(const RoundRecord& round, MoreShotsBuffers& buffers) {
  for (int s = 0; s < kSlotCount; ++s) {
    MoreShotsRecord& buffer = buffers[static_cast<size_t>(s)];
    std::memset(&buffer, 0, sizeof buffer);
    uint32_t id = round.slots[s].moreShotsId;
    if (id == 0) continue;
    MoreShotsRecord stored{};
    // An unreadable record leaves an empty buffer; it gets written under its id at the next save.
    // One cut short keeps what it holds and is written back whole: its shots are the golfer's
    // entries, which an empty buffer saved over it would lose.
    if (CbReadRecord(kMoreShotsDb, &stored, sizeof stored, id) == 1) buffer = stored;
    buffer.id = id;
  }
}

WriteResult saveMoreShots(RoundRecord& round, MoreShotsBuffers& buffers) {
  WriteResult result = WriteResult::saved;
  for (int s = 0; s < kSlotCount; ++s) {
    MoreShotsRecord& buffer = buffers[static_cast<size_t>(s)];
    if (buffer.id == 0) continue;
    if (buffer.id == kUnsavedMoreShotsId) {
      uint32_t id = 0;
      const WriteResult added = cbWrite(CbNewRecord(kMoreShotsDb, &buffer, sizeof buffer, &id, 1));
      if (isSaved(added)) {
        round.slots[s].moreShotsId = id;
      } else {
        buffer.id = kUnsavedMoreShotsId;  // still to be stored
        result = firstNotSaved(result, added);
      }
      continue;
    }
    const WriteResult updated =
        cbWrite(CbUpdateRecord(kMoreShotsDb, &buffer, sizeof buffer, buffer.id));
    if (isSaved(updated)) continue;
    // The slot names a record that is gone (deleted from the desktop): store it again under the
    // same id rather than lose the shots. One that is still there failed to be written: adding it
    // again would leave two records with one id.
    if (updated == WriteResult::failed || CbFindRecord(kMoreShotsDb, buffer.id)) {
      result = firstNotSaved(result, updated);
      continue;
    }
    uint32_t id = buffer.id;
    result =
        firstNotSaved(result, cbWrite(CbNewRecord(kMoreShotsDb, &buffer, sizeof buffer, &id, 0)));
  }
  return result;
}

void markMoreShotsDirty(MoreShotsRecord& buffer) {
  if (buffer.id == 0) buffer.id = kUnsavedMoreShotsId;
}

}  // namespace cb
