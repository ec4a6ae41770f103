// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new folder under the system's temporary folder, removed with everything in it when this goes; its path is
// empty when none could be made.
#include <string>

namespace bf {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "bitfall");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bf
