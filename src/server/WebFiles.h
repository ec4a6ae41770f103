// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web build served beside the API (--web DIR): the files under one folder and nothing outside it. Each
// file is read once and kept with its gzip and brotli forms and an ETag of its content, and read again when
// it changes on disk, so that a page load costs no disk reads and no compression. Paths with "..", hidden
// names or symlinks that lead out of the folder are not found; a folder answers with its index.html, never a
// listing.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace bf::server {

class WebFiles {
 public:
  // Reads every file of the folder; throws std::runtime_error naming it when it is not a readable folder.
  explicit WebFiles(const std::filesystem::path& root);
  ~WebFiles();
  // Answers a GET or HEAD for the URL path: the file, a 304 for a current ETag, a 301 from a folder's name to
  // the folder ("/docs" → "/docs/"), or a 404.
  void serve(const httplib::Request& req, httplib::Response& res) const;
  // "12 files, 5.1 MB, 1.4 MB as gzip, 1.1 MB as brotli", for the log.
  std::string summary() const;

  struct File;
  static constexpr uintmax_t kMaxFiles = 10'000, kMaxBytes = uintmax_t(1) << 30;

 private:
  // The path with every symlink followed, if that is still inside the folder.
  std::optional<std::filesystem::path> inside(const std::filesystem::path& wanted) const;
  std::shared_ptr<const File> file(const std::filesystem::path& canonical) const;

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  mutable std::map<std::filesystem::path, std::shared_ptr<const File>> files_;
};

}  // namespace bf::server
