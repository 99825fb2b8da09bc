/*
 * Checks how settings are stored and read back through the registry-style calls, and the text and
 * owner-record helpers that build on them. The SettingsTest cases run on the temporary store
 * fixture and mostly write a value, then read it through a higher-level call. Reads fall back in
 * layers: an explicit default from the caller, a default kept in the settings table, or for port
 * settings the environment first. The last two tests use no store and check only byte layouts and
 * Windows-1252 conversion.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/locale.h"
#include "platform/registry.h"
#include "store/owner.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using SettingsTest = test::TempStoreTest;

TEST_F(SettingsTest, ReadsKeepTheirDefaultOnAnyFailure) {
  EXPECT_EQ(readDwordSetting(kStepsPerValue, 12), 12u);
  ASSERT_EQ(writeDwordSetting(kStepsPerValue, 14), 1);
  EXPECT_EQ(readDwordSetting(kStepsPerValue, 12), 14u);

  // The limit counts bytes of UTF-16, so 8 leaves room for three characters and a terminator. A
  // longer text is not cut: the read gives the default instead.
  EXPECT_EQ(readTextSetting(kCurrencyValue, u"$", 8), u"$");
  ASSERT_EQ(writeTextSetting(kCurrencyValue, u"EUR"), 1);  // 8 bytes with the terminator
  EXPECT_EQ(readTextSetting(kCurrencyValue, u"$", 8), u"EUR");
  ASSERT_EQ(writeTextSetting(kCurrencyValue, u"EURO"), 1);  // 10 bytes: too long to read back
  EXPECT_EQ(readTextSetting(kCurrencyValue, u"$", 8), u"$");

  // Eight stored bytes do not fit the four offered. The read must report 0 and leave the buffer as
  // it was, which the sentinel value shows.
  uint32_t buffer = 0xDEADBEEF;
  uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(writeSetting(RegRoot::currentUser, kSettingsKey, "Big", kRegBinary, eight, 8), 1);
  EXPECT_EQ(readSetting(RegRoot::currentUser, kSettingsKey, "Big", &buffer, 4), 0);
  EXPECT_EQ(buffer, 0xDEADBEEFu);
}

TEST_F(SettingsTest, MissingValuesReadAsTheirDefaults) {
  struct Case {
    const char* name;
    uint32_t dword;
  } dwords[] = {{kUniqueIdValue, kFirstUniqueId},  // written when the store was made
                {kRoundOptionsValue, 0},
                {kStartupRoundValue, 0},
                {kStepsPerValue, 12},
                {kGpsDeviceValue, 0},
                {kGpsPortValue, 0},
                {kGpsBaudValue, 0},
                {kGpsKeepOpenValue, 1},
                {kGpsNoSuspendValue, 0},
                {kEscMethodValue, 0}};
  for (const auto& c : dwords) EXPECT_EQ(dwordSetting(c.name), c.dword) << c.name;
  EXPECT_EQ(textSetting(kCurrencyValue), u"$");
  EXPECT_EQ(textSetting(kMemberNumberValue), u"");
  EXPECT_EQ(dwordSetting("No Such Value"), 0u);

  // The default here is 1, so reading 0 proves that a stored zero is not mistaken for a missing
  // value.
  ASSERT_EQ(writeDwordSetting(kGpsKeepOpenValue, 0), 1);
  EXPECT_EQ(dwordSetting(kGpsKeepOpenValue), 0u);
  ASSERT_EQ(writeTextSetting(kMemberNumberValue, u"1234567890"), 1);
  EXPECT_EQ(textSetting(kMemberNumberValue), u"1234567890");
  // Table rule: an entry has a text default exactly when its type is kRegSz.
  for (size_t i = 0; i < kSettingValueCount; ++i) {
    const SettingValue& v = kSettingValues[i];
    EXPECT_EQ(v.type == kRegSz, v.textDefault != nullptr) << v.name;
  }
}

TEST_F(SettingsTest, KeysAndValuesAreListed) {
  const char* key = "Drivers\\Active";
  uint32_t one = 1;
  // Only direct children count: "03\\x" lies one level too deep, and "Activated" shares the prefix
  // without the separator. "12" is written first, yet the list comes back sorted.
  for (const char* sub : {"Drivers\\Active\\12", "Drivers\\Active\\03", "Drivers\\Active\\03\\x",
                          "Drivers\\Activated"}) {
    ASSERT_EQ(writeSetting(RegRoot::localMachine, sub, "Name", kRegDword, &one, 4), 1);
  }
  EXPECT_EQ(settingSubkeys(RegRoot::localMachine, key), (std::vector<std::string>{"03", "12"}));
  EXPECT_EQ(settingValueNames(RegRoot::localMachine, "Drivers\\Active\\12"),
            std::vector<std::string>{"Name"});
  EXPECT_TRUE(settingSubkeys(RegRoot::currentUser, key).empty());
}

TEST_F(SettingsTest, RoundOptionsAreChangedBitByBitAndWrittenWhole) {
  EXPECT_FALSE(roundOptionsExist());
  // The 0x100 bit must survive both changes below, since setRoundOptions may touch only the bits
  // it is given.
  ASSERT_EQ(writeDwordSetting(kRoundOptionsValue, 0x100 | kOptionMeters), 1);
  reopen();
  EXPECT_TRUE(roundOptionsExist());
  ASSERT_EQ(setRoundOptions(kOptionStableford, true), 1);
  ASSERT_EQ(setRoundOptions(kOptionMeters, false), 1);
  EXPECT_EQ(readDwordSetting(kRoundOptionsValue, 0), 0x100u | kOptionStableford);

  ASSERT_EQ(writeRoundOptions(kOptionRingedBogey | kOptionRingedDouble), 1);
  EXPECT_EQ(ringedOverPar(), 1);  // both set reads as bogey
  ASSERT_EQ(writeRoundOptions(kOptionRingedDouble), 1);
  EXPECT_EQ(ringedOverPar(), 2);
  // With neither bit set the answer is 2, the same as for kOptionRingedDouble alone.
  ASSERT_EQ(writeRoundOptions(0), 1);
  EXPECT_EQ(ringedOverPar(), 2);
}

TEST_F(SettingsTest, PortSettingsPreferTheEnvironment) {
  EXPECT_EQ(portSetting(kSyncPeerValue, "CB_TEST_UNSET_PEER", "ppp_peer"), "ppp_peer");
  ASSERT_EQ(writeTextSetting(kSyncPeerValue, u"desk"), 1);
  EXPECT_EQ(portSetting(kSyncPeerValue, "CB_TEST_UNSET_PEER", "ppp_peer"), "desk");
  setenv("CB_TEST_PEER", "127.0.0.1", 1);
  EXPECT_EQ(portSetting(kSyncPeerValue, "CB_TEST_PEER", "ppp_peer"), "127.0.0.1");
  setenv("CB_TEST_PORT", "3000", 1);
  EXPECT_EQ(portDwordSetting(kSyncPortValue, "CB_TEST_PORT", 2048), 3000u);
  // A value with trailing letters is rejected whole, not read as 30, so the fallback 2048 applies.
  setenv("CB_TEST_PORT", "30x", 1);
  EXPECT_EQ(portDwordSetting(kSyncPortValue, "CB_TEST_PORT", 2048), 2048u);
}

TEST_F(SettingsTest, OwnerNameComesFromTheSettingWhenSet) {
  const std::u16string name = u"Ann Example";
  std::string bytes;
  // Builds little-endian UTF-16 by hand, a zero after each character's low byte, which works only
  // for characters below 256. With the two-byte terminator, the 11 characters take 24 bytes.
  for (char16_t c : name) bytes += {static_cast<char>(c), 0};
  bytes += {0, 0};
  ASSERT_EQ(writeSetting(RegRoot::currentUser, kOwnerKey, kOwnerValue, kRegSz, bytes.data(),
                         static_cast<uint32_t>(bytes.size())),
            1);
  EXPECT_EQ(deviceOwnerName(), name);
}

// The card name is the first word if it has one to six characters, otherwise "Me"; an empty owner
// gives "Owner" for both. "Sixsix" just fits, while a leading space makes the first word empty.
TEST(OwnerRecordTest, NameAndCardNameRules) {
  struct Case {
    std::u16string owner;
    const char* name;
    const char* card;
  } cases[] = {
      {u"Al Smith", "Al Smith", "Al"},
      {u"Alexander Smith", "Alexander Smith", "Me"},
      {u"", "Owner", "Owner"},
      {u"Sixsix Smith", "Sixsix Smith", "Sixsix"},
      {u"Bartholomew-Fitzgerald Jones", "Bartholomew-Fitzger", "Me"},
      {u"Zoë", "Zo\xEB", "Zo\xEB"},
      {u" Lead", " Lead", "Me"},
  };
  for (const auto& c : cases) {
    uint8_t body[kOwnerRecordSize];
    makeOwnerRecord(c.owner, body);
    // The name field is 20 bytes from offset 4, so at most 19 characters and a zero at byte 23.
    // The card name follows in 7 bytes from offset 24.
    EXPECT_EQ(fieldText(reinterpret_cast<char*>(body + 4), 20).substr(0, 19),
              std::string(c.name).substr(0, 19));
    EXPECT_EQ(fieldText(reinterpret_cast<char*>(body + 24), 7), c.card);
    EXPECT_EQ(body[0], 1);
    EXPECT_EQ(body[35], 1);
    EXPECT_EQ(body[34], 0);
    EXPECT_EQ(body[23], 0);  // zero-terminated within the field
  }
}

TEST(TextTest, Windows1252RoundTripsAndCuts) {
  EXPECT_EQ(toWide("caf\xE9 \x80"), u"café €");
  EXPECT_EQ(toNarrow(u"café €"), "caf\xE9 \x80");
  EXPECT_EQ(toNarrow(u"日本"), "??");
  char field[5];
  // Filled with 'x' so that the zero in the last byte must come from toNarrow, which keeps four
  // characters of the seven.
  std::memset(field, 'x', sizeof field);
  toNarrow(u"abcdefg", field, sizeof field);
  EXPECT_EQ(std::string(field, 5), std::string("abcd\0", 5));
  EXPECT_EQ(toWide(field, 5), u"abcd");
  EXPECT_EQ(narrowToUtf8("\x80"), "\xE2\x82\xAC");
  // The byte 0xFF never occurs in valid UTF-8 and becomes a question mark, while the text before
  // it is still converted.
  EXPECT_EQ(utf8ToNarrow("\xE2\x82\xAC \xFF"), "\x80 ?");
}

}  // namespace
}  // namespace cb
