#include "store/owner.h"

#include <cstring>

#include "platform/locale.h"

namespace cb {

void makeOwnerRecord(const std::u16string& deviceOwner, uint8_t body[kOwnerRecordSize]) {
  std::memset(body, 0, kOwnerRecordSize);
  body[0] = 1;  // id 1, little-endian
  std::u16string name = deviceOwner.empty() ? std::u16string(u"Owner") : deviceOwner;
  char* nameField = reinterpret_cast<char*>(body + 4);
  toNarrow(name, nameField, 20);
  std::u16string stored = toWide(nameField, 20);
  std::u16string word = stored.substr(0, stored.find(u' '));
  // A name that begins with a blank has an empty first word; a card name is required.
  std::u16string card = !word.empty() && word.size() <= 6 ? word : std::u16string(u"Me");
  toNarrow(card, reinterpret_cast<char*>(body + 24), 7);
  body[35] = 1;  // keepInList
}

}  // namespace cb
