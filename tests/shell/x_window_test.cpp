// The program in a real window: under an X server (Xvfb) with a window manager that maximises
// every window, as a phone's does, keys sent through the X server itself. The offscreen tests
// cannot see what only a window system does (a window made larger than asked, keys arriving
// from outside); this one can. It skips, saying why, where those programs are not installed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

bool installed(const char* program) {
  return test::runShell(std::string("command -v ") + program).status == 0;
}

// The start of a script: an X server on a display of its own, its number in $dir/display and
// its process in $xvfb, once it is up.
std::string xServerStarted(const test::TempDir& dir) {
  return "set -u\ndir=" + test::shellQuoted(dir.path()) + R"SH(
exec 5>"$dir/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
for i in $(seq 100); do [ -s "$dir/display" ] && break; timeout 0.1 tail -f /dev/null; done
)SH";
}

TEST(XWindowTest, AMaximisedWindowTakesEveryMenuKeyAndClosesCleanly) {
  for (const char* program : {"Xvfb", "matchbox-window-manager", "xdotool"})
    if (!installed(program))
      GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs it)";
  const test::TempDir dir;
  const std::string data = dir.path() + "/data";
  ASSERT_EQ(test::runCli({"--data", data, "demo"}).status, 0);
  const std::string bin = CB_BIN_DIR;
  // Every wait is bounded; each step prints what it saw, for the assertions below.
  const std::string script = xServerStarted(dir) + R"SH(
export DISPLAY=:$(cat "$dir/display")
export QT_QPA_PLATFORM=xcb
matchbox-window-manager -use_titlebar no >"$dir/wm.log" 2>&1 &
wm=$!
)SH" + test::shellQuoted(bin + "/caddiebrain") +
                             R"SH( --data )SH" + test::shellQuoted(data) +
                             R"SH( >"$dir/app.log" 2>&1 &
app=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Caddiebrain$' | head -1)
echo "window=$wid"
# The window manager maximises it: wait until it has.
for i in $(seq 100); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" -gt 900 ] && break
  timeout 0.1 tail -f /dev/null
done
echo "size=${WIDTH}x${HEIGHT}"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
# The menu at both of its ends, a submenu, and back out; then a rotation.
xdotool key --delay 20 F2 Up Up Home Prior End Down Down Next Escape
xdotool key --delay 20 F2 End Up Up Right Up Home End Down Next Left Escape Escape
xdotool key --delay 20 ctrl+r F2 Down End Down Escape ctrl+r
)SH" + test::shellQuoted(bin + "/caddiebrain") +
                             R"SH( --data )SH" + test::shellQuoted(data) +
                             R"SH( -exit >/dev/null 2>&1
timeout 20 tail --pid=$app -f /dev/null
wait $app
echo "status=$?"
kill $wm $xvfb 2>/dev/null
wait 2>/dev/null
)SH";
  const test::ProgramRun run = test::runShell("bash -c " + test::shellQuoted(script));
  SCOPED_TRACE(run.out + run.err);
  EXPECT_NE(run.out.find("window="), std::string::npos);
  EXPECT_EQ(run.out.find("window=\n"), std::string::npos) << "no window appeared";
  EXPECT_NE(run.out.find("size=1024x768"), std::string::npos) << "not maximised";
  // Closed by -exit, not killed by a key.
  EXPECT_NE(run.out.find("status=0"), std::string::npos);
}

// A launcher that asks for a startup notice sets DESKTOP_STARTUP_ID, and Qt takes it out of the
// environment as it starts on X11. The program's start-up helpers (the running copy's claim, the
// store, the font configuration) read the environment, so none may run beside that write.
TEST(XWindowTest, ALaunchersStartupNoticeIsTakenOutBeforeAnyHelperRuns) {
  if (!installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  const test::TempDir dir;
  const std::string bin = CB_BIN_DIR;
  const std::string script = xServerStarted(dir) + R"SH(
program=)SH" + test::shellQuoted(bin + "/caddiebrain") +
                             R"SH(
# Where the program has the address sanitizer's runtime, the probe comes before it (the runtime
# takes thread starts past a probe after it) and the runtime is told not to mind.
runtime=$(ldd "$program" | awk '/libasan/ {print $3}')
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
DISPLAY=:$(cat "$dir/display") QT_QPA_PLATFORM=xcb DESKTOP_STARTUP_ID=caddiebrain-test_TIME0 \
  CADDIEBRAIN_EXIT_AT_FIRST_SCREEN=1 XDG_RUNTIME_DIR="$dir" LD_PRELOAD=")SH" +
                             ENV_WRITE_PROBE + R"SH( $runtime" \
  timeout 60 "$program" --data "$dir/data" 2>&1 | grep '^env-write-probe:'
kill $xvfb 2>/dev/null
wait 2>/dev/null
)SH";
  const test::ProgramRun run = test::runShell("bash -c " + test::shellQuoted(script));
  SCOPED_TRACE(run.out + run.err);
  // Qt did take the notice out (else this test shows nothing) ...
  EXPECT_NE(run.out.find("unsetenv DESKTOP_STARTUP_ID"), std::string::npos);
  // ... and no write to the environment had a helper of ours beside it.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.find("beside 0 threads"), std::string::npos) << line;
}

}  // namespace
}  // namespace cb
