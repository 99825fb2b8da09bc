// How the gallery pictures a screen, beyond opening it with its sampleParam: the sample round
// it is shown over, the timer ticks it hears first, what it is waiting for, and its other faces.
// A screen names its ScreenSample in its definition (ScreenDef::sample).
#pragma once

#include <cstdint>
#include <span>

#include "demo/demo_store.h"
#include "platform/window.h"

namespace cb {

// Another face: its commands, sent in turn after the faces before it, show it; it is written
// beside the first picture with the suffix.
struct SampleFace {
  const char* suffix;
  std::span<const int> commands;
};

struct ScreenSample {
  // The sample round opened first, as resuming it would.
  uint32_t SampleRounds::*round = &SampleRounds::fivePlayers;
  // Ticks of this timer sent before the picture, with the GPS simulator open (it answers each
  // poll): the screen as a golfer sees it a few seconds after opening it.
  int tickTimer = 0;
  int ticks = 0;
  // A control shown while the screen waits for an answer: the picture is taken once it has gone
  // (ten seconds at most).
  int busyControl = 0;
  // Painted in a monochrome variant too: written once more as a display without colour shows it.
  bool monochrome = false;
  std::span<const SampleFace> faces = {};
};

}  // namespace cb
