// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program finds what it ships with: beside its own prefix once installed (so that the whole prefix
// can move), or in the source tree its build folder was configured from. No path of the build machine is
// compiled in: a build folder is recognised by its CMake cache, which names the source tree.
#include <filesystem>

namespace bf {

// The folder the running program's file is in.
std::filesystem::path programDir();
// The scenes, templates, materials and sounds.
std::filesystem::path defaultAssetsDir();
// The translation catalogs (LANG/messages/bitfall.mo under it); empty when none is found.
std::filesystem::path defaultLocaleDir();

}  // namespace bf
