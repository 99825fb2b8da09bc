#include "platform/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "platform/window.h"

namespace cb {
namespace {
std::function<void(const std::string&)> gHelpHook;
}

std::string helpFilePath() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("CADDIEBRAIN_HELP"); env && *env) return env;
  std::error_code ec;
  if (qApp) {
    // build/bin/caddiebrain -> help/cbrain.htm of the tree it was built from, or an install.
    fs::path bin = QCoreApplication::applicationDirPath().toStdString();
    for (fs::path p : {bin / "../../help/cbrain.htm", bin / "../share/caddiebrain/cbrain.htm"})
      if (fs::exists(p, ec)) return fs::weakly_canonical(p, ec).string();
  }
  return std::string(CB_SOURCE_DIR) + "/help/cbrain.htm";
}

std::string helpUrl(const char* topic) {
  std::string t = topic && *topic ? topic : "help";
  return "file://" + helpFilePath() + "#" + t;
}

void setHelpHook(std::function<void(const std::string&)> hook) { gHelpHook = std::move(hook); }

void showHelp(const char* topic) {
  std::string url = helpUrl(topic);
  if (gHelpHook) {
    gHelpHook(url);
    return;
  }
  if (!hasDisplay()) return;
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));  // failure is ignored
}

}  // namespace cb
