// Every screen of the program, for the gallery (scripts/gallery) and the layout test: its name,
// templates and procedure. A part that adds a screen adds one line to the table in
// src/shell/screens/gallery_screens.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace cb {

struct GalleryScreen {
  const char* name;
  const TemplateSet* templates;
  DialogProc proc;
  intptr_t param = 0;
  bool view = false;  // a view rather than a modal dialog
};

const std::vector<GalleryScreen>& galleryScreens();

}  // namespace cb
