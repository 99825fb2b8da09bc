// Phone keypads: the letters a key produces, so that number fields can turn them into the key's
// digit. Read from HKEY_LOCAL_MACHINE "...\PhoneKeyMatch\PhoneDigits" once at start-up.
#pragma once

namespace cb {

// Reads the table: for each value named "0".."9", the first two hexadecimal numbers of its data
// (masked to 7 bits) are characters of that digit's key; at most 20 pairs in all.
void loadKeypadTable();
bool keypadTablePresent();
// The key's digit for a character of the table (as typed or with its case changed), else the
// character unchanged.
int keypadDigit(int ch);

}  // namespace cb
