// The help viewer: the shipped help/cbrain.htm, shown inside the main window over the current
// screen at a screen's topic, with a bar whose key is Back (F1, F2 and Escape too). Links
// within the file are followed there; a link to a web site opens in the desktop's browser when
// tapped. Without a display nothing is shown.
#pragma once

#include <functional>
#include <string>

namespace cb {

// Opens the help at topic ("help", the contents, when topic is null or empty); when the help
// is already open it moves to the topic.
void showHelp(const char* topic);
// Opens the help at topic whatever the display (the program's --show-help). Returns whether the
// help file was there to show: without it the viewer says which file it looked for.
bool openHelp(const char* topic);
// True while the help covers the main window.
bool helpViewOpen();
// Closes the help; the screen underneath gets the keyboard back.
void closeHelp();
// The help file: $CADDIEBRAIN_HELP; run from the build tree, help/cbrain.htm of its sources;
// installed, share/caddiebrain/cbrain.htm of its prefix.
std::string helpFilePath();
// "file://<path>#<topic>".
std::string helpUrl(const char* topic);
// Receives the URL instead of the viewer (tests, and runs without a display).
void setHelpHook(std::function<void(const std::string& url)> hook);

}  // namespace cb
