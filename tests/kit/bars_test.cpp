// The soft-key bars and menus the screens bring: each screen's own tables, gathered by the
// registry. Every number is found and names one table; nothing on a bar or in a menu leads
// nowhere.
#include "kit/bars.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/commands.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "shell/screens/ui_start.h"

namespace cb {
namespace {

// The gathered tables are copies of the screens' rows: the same row has the same keys and items.
bool sameKey(const SoftKey& a, const SoftKey& b) {
  return a.command == b.command && a.text == b.text && a.menu == b.menu;
}
bool isThisBar(const BarDef* found, const BarDef& b) {
  return found && found->number == b.number && sameKey(found->left, b.left) &&
         sameKey(found->right, b.right);
}
bool isThisMenu(const MenuDef* found, const MenuDef& m) {
  return found && found->number == m.number && found->items.data() == m.items.data() &&
         found->items.size() == m.items.size();
}

class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override { registerAllScreens(); }
};

TEST_F(BarsTest, EveryNumberIsFoundAndNamesOneTable) {
  std::map<int, int> bars, menus;
  for (const BarDef& b : registeredBars()) {
    ++bars[b.number];
    EXPECT_EQ(findBar(b.number), &b) << "bar " << b.number;
  }
  for (const MenuDef& m : registeredMenus()) {
    ++menus[m.number];
    EXPECT_EQ(findMenu(m.number), &m) << "menu " << m.number;
  }
  for (auto [number, count] : bars) EXPECT_EQ(count, 1) << "bar " << number;
  for (auto [number, count] : menus) EXPECT_EQ(count, 1) << "menu " << number;
  // Bar and menu numbers come from one range: a number means one thing.
  for (auto [number, count] : bars) EXPECT_EQ(menus.count(number), 0u) << number;
  EXPECT_NE(findBar(bar::about), nullptr);  // the kit's shared bar
  EXPECT_EQ(findBar(0), nullptr);
  EXPECT_EQ(findMenu(0), nullptr);
}

TEST_F(BarsTest, EveryScreensBarAndTablesAreThere) {
  for (const ScreenDef* s : registeredScreens()) {
    if (s->bar != 0) {
      EXPECT_NE(findBar(s->bar), nullptr) << s->name;
    }
    for (const BarDef& b : s->bars) EXPECT_TRUE(isThisBar(findBar(b.number), b)) << s->name;
    for (const MenuDef& m : s->menus) EXPECT_TRUE(isThisMenu(findMenu(m.number), m)) << s->name;
  }
  // A screen taken back takes its tables with it, and they return with it.
  const ScreenDef* list = findScreen(200);  // the round list
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->bars.empty());
  const int number = list->bars[0].number;
  unregisterScreen(200);
  EXPECT_EQ(findBar(number), nullptr);
  registerScreen(*list);
  EXPECT_NE(findBar(number), nullptr);
}

TEST_F(BarsTest, NothingOnABarOrInAMenuLeadsNowhere) {
  auto keyLeadsSomewhere = [](const SoftKey& k, int bar) {
    if (k.text == nullptr) {
      EXPECT_EQ(k.command, 0) << "bar " << bar;  // no key sends nothing
      EXPECT_EQ(k.menu, 0) << "bar " << bar;
      return;
    }
    EXPECT_NE(std::u16string(k.text), u"") << "bar " << bar;
    if (k.menu) {
      EXPECT_NE(findMenu(k.menu), nullptr) << "bar " << bar << " menu " << k.menu;
    } else {
      EXPECT_NE(k.command, 0) << "bar " << bar;
    }
  };
  for (const BarDef& b : registeredBars()) {
    keyLeadsSomewhere(b.left, b.number);
    keyLeadsSomewhere(b.right, b.number);
    EXPECT_TRUE(b.left.text || b.right.text) << "bar " << b.number << " has no key";
  }
  for (const MenuDef& m : registeredMenus()) {
    EXPECT_FALSE(m.items.empty()) << "menu " << m.number;
    for (const MenuItem& item : m.items) {
      ASSERT_NE(item.text, nullptr) << "menu " << m.number;
      EXPECT_NE(std::u16string(item.text), u"") << "menu " << m.number;
      if (item.submenu) {
        EXPECT_EQ(item.command, 0) << "menu " << m.number;
        EXPECT_NE(findMenu(item.submenu), nullptr) << "menu " << m.number;
      } else {
        EXPECT_NE(item.command, 0) << "menu " << m.number;
      }
    }
  }
}

// Every command a screen's bars and menus send reaches a handler in its command table, or is
// Done or Cancel of a modal screen (its form takes them, or the layer ends the screen with them).
TEST_F(BarsTest, EveryCommandOnAScreensBarOrMenuHasAHandler) {
  int checked = 0;
  for (const ScreenDef* s : registeredScreens()) {
    auto handled = [&](int command) {
      for (const CommandRow& row : s->commands)
        if (command >= row.command && command < row.command + row.count)
          return row.run != nullptr || row.runAt != nullptr;
      return s->kind == ScreenKind::modal && (command == cmd::ok || command == cmd::cancel);
    };
    std::set<int> menus;
    std::vector<int> pending;
    auto keys = [&](const BarDef* b) {
      if (!b) return;
      for (const SoftKey* k : {&b->left, &b->right}) {
        if (k->menu) pending.push_back(k->menu);
        if (k->command) {
          EXPECT_TRUE(handled(k->command)) << s->name << " key " << k->command;
        }
      }
    };
    keys(findBar(s->bar));
    for (const BarDef& b : s->bars) keys(&b);
    for (const MenuDef& m : s->menus) pending.push_back(m.number);
    while (!pending.empty()) {
      const int number = pending.back();
      pending.pop_back();
      if (!menus.insert(number).second) continue;
      const MenuDef* m = findMenu(number);
      ASSERT_NE(m, nullptr) << s->name << " menu " << number;
      for (const MenuItem& item : m->items) {
        if (item.submenu) {
          pending.push_back(item.submenu);
          continue;
        }
        ++checked;
        EXPECT_TRUE(handled(item.command)) << s->name << " menu " << number << " " << item.command;
      }
    }
  }
  EXPECT_GT(checked, 100);  // every menu of the program was walked
}

// The gallery's other faces are chosen as a golfer chooses them: from the screen's own menus.
TEST_F(BarsTest, SampleFacesAreChosenFromTheScreensMenus) {
  int faces = 0;
  for (const ScreenDef* s : registeredScreens()) {
    if (!s->sample) continue;
    std::set<int> offered;
    for (const MenuDef& m : s->menus)
      for (const MenuItem& item : m.items) offered.insert(item.command);
    for (const SampleFace& face : s->sample->faces) {
      ++faces;
      EXPECT_FALSE(face.commands.empty()) << s->name << face.suffix;
      for (int command : face.commands)
        EXPECT_TRUE(offered.count(command)) << s->name << face.suffix << " " << command;
    }
    EXPECT_EQ(s->sample->ticks > 0, s->sample->tickTimer != 0) << s->name;
  }
  EXPECT_GT(faces, 0);
}

}  // namespace
}  // namespace cb
