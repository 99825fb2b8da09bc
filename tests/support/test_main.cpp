// The main of every test program: the same time zone, locale and window platform for every
// test, whoever starts the program (ctest, a debugger, by hand), and for the programs a test
// starts in turn. A test about local time sets its own zone. No test reaches the desktop's own
// D-Bus (the idle inhibitor would hold the developer's screen awake): a test that needs a bus
// starts its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/temp_store.h"

int main(int argc, char** argv) {
  setenv("TZ", "UTC", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  cb::test::useNoDesktopBus();
  tzset();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
