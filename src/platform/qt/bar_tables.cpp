// The soft-key bars and menus the program handed over at start-up.
#include <algorithm>

#include "platform/window.h"

namespace cb {
namespace {

std::span<const BarDef> gBars;
std::span<const MenuDef> gMenus;

template <typename T>
const T* byNumber(std::span<const T> table, int number) {
  auto it =
      std::find_if(table.begin(), table.end(), [number](const T& t) { return t.number == number; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

void setBarTables(std::span<const BarDef> bars, std::span<const MenuDef> menus) {
  gBars = bars;
  gMenus = menus;
}

const BarDef* findBar(int number) { return byNumber(gBars, number); }
const MenuDef* findMenu(int number) { return byNumber(gMenus, number); }

}  // namespace cb
