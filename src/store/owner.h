// The owner player, record id 1, made with every new store.
#pragma once

#include <cstdint>
#include <string>

namespace cb {

constexpr uint32_t kOwnerRecordSize = 46;

// The owner's body: the first 19 characters of the device owner's name ("Owner" when there is
// none), its first word as card name when that has 1 to 6 characters (else "Me"), kept in the
// list; every other field zero.
void makeOwnerRecord(const std::u16string& deviceOwner, uint8_t body[kOwnerRecordSize]);

}  // namespace cb
