// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace bf {

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (tmp / (prefix + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so the pattern now holds the real name.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace bf
