/*
 * Holds the table of game kinds and builds the texts that name a game and its players. The type
 * number stored in a game entry is the row number, and it also selects the name in the string
 * table. Callers that may hold an unknown number go through gameTypeInfo or gameTypeHas, which
 * check the range. The naming functions build on one another: gameListName and gameDisplayName
 * fall back on gameTypeName, and gamePlayersText relies on initials gathered once by
 * playerInitials.
 */
#include "games/game_types.h"

#include "platform/locale.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "text/strings.h"

namespace cb {

// The columns follow GameTypeInfo: required players, flags, hole rule, standing rule, money rule
// and hole check. The flags are sums of GameTypeFlag bits: 0x0213 is 0x0200 + 0x0010 + 0x0002 +
// 0x0001, a points game with changeable players and handicaps where the lowest total leads. Rows
// may share a hole rule and differ only in how the stake is settled, as the two netStrokesHole
// rows do. New rows belong at the end, because moving one changes the meaning of type numbers
// already in entries.
const GameTypeInfo gameTypes[gameTypeCount] = {
    {0, 0x06D0, skinsHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x02D4, teamLowTotalHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x02D4, teamLowBallHole, runningTotalStanding, standingMoney, nullptr},
    {0, 0x0213, netStrokesHole, leaderTakes, standingMoney, nullptr},
    {0, 0x0213, netStrokesHole, differenceToLeader, standingMoney, nullptr},
    {2, 0x0230, nassauHole, nassauBets, nassauMoney, nassauNineStart},
    {4, 0x0234, nassauLowTotalHole, nassauBets, nassauMoney, nassauNineStart},
    {4, 0x0234, nassauLowBallHole, nassauBets, nassauMoney, nassauNineStart},
    {4, 0x0234, nassauHighBallHole, nassauBets, nassauMoney, nassauNineStart},
    {4, 0x0234, nassauLowBallTotalHole, nassauBets, nassauMoney, nassauNineStart},
    {4, 0x0234, nassauLowHighBallHole, nassauBets, nassauMoney, nassauNineStart},
    {0, 0x0641, greenieHole, pointsDifference, standingMoney, nullptr},
    {0, 0x0201, nicklausHole, pointsDifference, standingMoney, longestDriveCheck},
    {0, 0x0201, bingoBangoBongoHole, pointsDifference, standingMoney, bingoBangoBongoCheck},
    {0, 0x0211, stablefordHole, differenceToLeader, standingMoney, nullptr},
    {0, 0x0211, britishStablefordHole, leaderTakes, standingMoney, nullptr},
    {0, 0x0201, sandyHole, pointsDifference, standingMoney, nullptr},
    {0, 0x0211, birdieHole, pointsDifference, standingMoney, nullptr},
    {0, 0x0211, eagleHole, pointsDifference, standingMoney, nullptr},
    {4, 0x0215, teamBirdieHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x0245, teamGreenieHole, halfPointsDifference, standingMoney, nullptr},
    {3, 0x0211, ninesHole, pointsDifference, standingMoney, nullptr},
    {3, 0x0151, wolf3someHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x0151, wolfHole, runningTotalStanding, standingMoney, wolfLastHoles},
    {0, 0x0301, customHole, customStanding, standingMoney, nullptr},
    {4, 0x0215, vegasHole, runningTotalStanding, standingMoney, nullptr},
    {0, 0x06D0, skinsValidateHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x0217, betterBallHole, leaderTakes, standingMoney, nullptr},
    {0, 0x0213, outInHole, outInStanding, standingMoney, nullptr},
    {4, 0x0215, teamBritishStablefordHole, leaderTakes, standingMoney, nullptr},
    {0, 0x06D0, skinsHole, leaderTakes, standingMoney, nullptr},
    {4, 0x02D4, teamLowBallHole, leaderTakes, standingMoney, nullptr},
    {4, 0x0211, twelvesHole, differenceToLeader, standingMoney, nullptr},
    {0, 0x0201, chipInHole, pointsDifference, standingMoney, nullptr},
    {4, 0x0215, teamEagleHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x0215, teamSandyHole, runningTotalStanding, standingMoney, nullptr},
    {4, 0x0215, teamChipInHole, runningTotalStanding, standingMoney, nullptr},
};

const GameTypeInfo* gameTypeInfo(int type) {
  return type >= 0 && type < gameTypeCount ? &gameTypes[type] : nullptr;
}

// An unknown type has no flags, so callers need no range check of their own. Given several bits at
// once, it answers true if one of them is set.
bool gameTypeHas(int type, uint16_t flag) {
  const GameTypeInfo* info = gameTypeInfo(type);
  return info != nullptr && (info->typeFlags & flag) != 0;
}

// The names must lie in the string table in row order without gaps: type 5 reads text 7201 + 5 =
// 7206.
std::u16string gameTypeName(int type) {
  return type >= 0 && type < gameTypeCount ? loadText(kMsgFirstGameName + type) : u"";
}

std::u16string gameListName(int type) {
  std::u16string name = gameTypeName(type);
  if (gameTypeHas(type, kTeamGame)) name += u" - " + loadText(kMsgTeam);
  return name;
}

// A Custom game's own name comes first, even for a game that could count as a press; an empty one
// falls through to the other rules.
std::u16string gameDisplayName(const RoundRecord& round, const GameEntry& entry) {
  if (entry.type == kCustomType) {
    std::u16string own = customName(entry);
    if (!own.empty()) return own;
  }
  // The presses option alone does not make a press, since the main game has it too; the differing
  // first hole does. Holes are kept from 0, so 4 and 8 are shown as 5 and 9.
  if ((entry.options & kPresses) != 0 && entry.firstHole != firstHole(round)) {
    return formatString(kMsgPressName, {entry.firstHole + 1, entry.lastHole + 1});
  }
  return gameTypeName(entry.type);
}

// The requirement is a minimum here: three players are offered the types that need 0, 2 or 3 and
// not those that need 4. The results are type numbers, which after a skipped row no longer match
// their positions in the list.
std::vector<int> offeredGameTypes(int playerCount) {
  std::vector<int> types;
  for (int type = 0; type < gameTypeCount; ++type) {
    int required = gameTypes[type].requiredPlayers;
    if (required == 0 || required <= playerCount) types.push_back(type);
  }
  return types;
}

PlayerInitials playerInitials(const RoundRecord& round) {
  PlayerInitials initials;
  for (int s = 0; s < kSlotCount; ++s) {
    PlayerRecord player{};
    const uint32_t id = round.slots[s].playerId;
    std::u16string card;
    if (id != 0 && loadPlayer(id, player) == 1)
      card = toWide(player.cardName, sizeof player.cardName);
    // The fallback digit counts from 1, so slot 0 shows as 1. It covers an empty slot, a failed
    // read and a blank card name alike, so no initial is ever empty.
    initials.slot[s] = card.empty() ? std::u16string(1, char16_t(u'1' + s)) : card.substr(0, 1);
  }
  return initials;
}

// Joins the initials with spaces, in slot order within each side. Outside team games any nonzero
// player value counts as playing.
std::u16string gamePlayersText(const GameEntry& entry, const PlayerInitials& initials) {
  std::u16string text;
  auto add = [&](int s) { text += initials.slot[s] + u" "; };
  if (!gameTypeHas(entry.type, kTeamGame)) {
    for (int s = 0; s < kSlotCount; ++s)
      if (entry.players[s] != 0) add(s);
  } else {
    for (int s = 0; s < kSlotCount; ++s)
      if ((entry.players[s] & kSide1) != 0) add(s);
    text += u"v ";
    // The second side takes only players without the first side's bit, so someone carrying both
    // bits is listed once, on the first side.
    for (int s = 0; s < kSlotCount; ++s)
      if ((entry.players[s] & (kSide1 | kSide2)) == kSide2) add(s);
  }
  // add leaves a space after each initial, and the last one is dropped here. The test matters
  // because pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

std::u16string gamePlayersText(const RoundRecord& round, const GameEntry& entry) {
  return gamePlayersText(entry, playerInitials(round));
}

}  // namespace cb
