// The help viewer: the shipped help/cbrain.htm, opened at a screen's topic with the desktop's
// URL handler. A viewer that cannot be started is ignored.
#pragma once

#include <functional>
#include <string>

namespace cb {

// Opens the help at topic ("help", the contents, when topic is null or empty).
void showHelp(const char* topic);
// The help file: $CADDIEBRAIN_HELP, else help/cbrain.htm beside the build, else in the source.
std::string helpFilePath();
// "file://<path>#<topic>".
std::string helpUrl(const char* topic);
// Receives the URL instead of the viewer (tests, and runs without a display).
void setHelpHook(std::function<void(const std::string& url)> hook);

}  // namespace cb
