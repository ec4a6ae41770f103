// SPDX-License-Identifier: GPL-3.0-or-later
// bitfall-icon DIR SIZE...: writes the game's icon as DIR/SIZExSIZE/apps/bitfall.png for each size (the
// hicolor icons committed under dist/icons).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/GameIcon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: bitfall-icon DIR SIZE...\n";
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::cerr << "bitfall-icon: bad size " << argv[i] << "\n";
      return 2;
    }
    std::string dir = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/apps";
    std::filesystem::create_directories(dir);
    if (bf::Status s = bf::writePng(dir + "/bitfall.png", bf::drawGameIcon(size)); !s) {
      std::cerr << "bitfall-icon: " << s.error() << "\n";
      return 1;
    }
  }
  return 0;
}
