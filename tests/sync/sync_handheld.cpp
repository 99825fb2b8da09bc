// The handheld side of the sync as a program of its own: "sync_handheld --data DIR -winsocksync".
#include <cstdio>
#include <cstring>

#include "platform/database.h"
#include "sync/desktop_sync.h"

int main(int argc, char** argv) {
  int i = 1;
  if (argc > 2 && std::strcmp(argv[1], "--data") == 0) {
    cb::setDataFolder(argv[2]);
    i = 3;
  }
  if (i >= argc || std::strcmp(argv[i], "-winsocksync") != 0) {
    std::fprintf(stderr, "usage: sync_handheld [--data DIR] -winsocksync\n");
    return 2;
  }
  return cb::runDesktopSync();
}
