// What the GPS screens share: the hole they work on with its working copy of the course's GPS
// record, and the two status icons.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "records/gps_record.h"

namespace cb {

struct GpsHole {
  GpsRecord record{};  // the working copy of the course's GPS record
  int hole = 0;        // 0..17
  int tee = 0;
  uint32_t kind = 0;    // the receiver kind the screens work with
  uint32_t length = 0;  // the hole's length for the tee, in the round's unit
  bool inYards = true;
};

// The open round's current hole (else its last scored one, else the first) for the tee (0: the
// hole view's shown tee), the kind from the settings and the course's record.
void loadGpsHole(GpsHole& hole, int tee);

// The differential mark and the activity dot (phase 0 or 1: one pixel left or right).
void hideGpsStatus(Window* w, int differential, int activity);
void showGpsStatus(Window* w, int differential, int activity, bool isDifferential, int phase);

void paintGpsStatus(Window* dialog, int id, Painter& p);

}  // namespace cb
