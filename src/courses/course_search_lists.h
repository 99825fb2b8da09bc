// The choices of the course search: the states and the countries a search can name, in the
// order the search screen lists them. Entry 0 of both is "All", which names none.
#pragma once

#include <span>
#include <string_view>

namespace cb {

struct CountryChoice {
  std::string_view name;
  std::string_view code;  // two letters, as the server knows the country; empty for "All"
};

// 51 entries: "All" and the states of the United States, each sent by its name.
std::span<const std::string_view> searchStates();
// 243 entries: "All" and the countries.
std::span<const CountryChoice> searchCountries();

// What a list entry sends: the state's name or the country's code; empty for "All" or an entry
// out of range.
std::string_view stateField(int index);
std::string_view countryField(int index);
// The entry of a country code (case-insensitive), nothing when no country has it.
int countryIndex(std::string_view code);

}  // namespace cb
