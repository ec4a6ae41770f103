// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace bf {

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory, not a file";
  if (S_ISFIFO(mode)) return "a pipe (FIFO), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

// The deepest nesting of lists and objects, counted before parsing so that a hostile file is refused before
// any recursive reader sees it. Brackets inside strings do not count.
int nestingDepth(std::string_view text, size_t& where) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > kMaxJsonDepth) {
          where = i;
          return deepest;
        }
      }
    } else if (c == ']' || c == '}')
      --depth;
  }
  return deepest;
}

}  // namespace

Result<json> parseJsonText(std::string_view text) {
  // The parser takes a NUL as the end of its input, so "{}\0junk" would pass as "{}".
  if (size_t nul = text.find('\0'); nul != std::string_view::npos)
    return Error{"not valid JSON: a NUL byte at byte " + std::to_string(nul + 1)};
  size_t where = 0;
  if (nestingDepth(text, where) > kMaxJsonDepth)
    return Error{"lists and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep (at byte " +
                 std::to_string(where + 1) + ")"};
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::out_of_range& e) {
    return Error{"a number out of range: " + std::string(e.what())};
  } catch (const json::exception& e) {
    return Error{"not valid JSON: " + std::string(e.what())};
  }
}

namespace {

// The file's whole text; errors as readJsonFile gives them.
Result<std::string> readText(const std::string& file, const char* missing) {
  // Opened without blocking and checked on the open descriptor, so a FIFO swapped in after a check cannot
  // hang us.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return Error{file + ": " + missing};
  if (fd < 0) return Error{file + ": cannot open the file: " + std::strerror(errno)};
  struct stat st {};
  std::string why = ::fstat(fd, &st) != 0 ? std::strerror(errno)
                    : S_ISREG(st.st_mode) ? ""
                                          : kindOf(st.st_mode);
  if (!why.empty()) {
    ::close(fd);
    return Error{file + ": cannot read it: " + why};
  }
  std::string text;
  text.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return Error{file + ": cannot read it: " + std::strerror(err)};
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
  }
  ::close(fd);
  return text;
}

// The last text read from each path and its parsed value. Keyed by the text itself, not by a modification
// time: a file rewritten within the file system's clock tick, at the same size, is still parsed again.
struct ParsedFiles {
  struct Entry {
    std::string text;
    std::shared_ptr<const json> value;
  };
  std::mutex mutex;
  std::unordered_map<std::string, Entry> byPath;
};

ParsedFiles& parsedFiles() {
  static ParsedFiles p;
  return p;
}

}  // namespace

Result<json> readJsonFile(const std::string& file, const char* missing) {
  auto text = readText(file, missing);
  if (!text) return Error{text.error()};
  auto j = parseJsonText(text.value());
  if (!j) return Error{file + ": " + j.error()};
  return j;
}

Result<std::shared_ptr<const json>> readSharedJsonFile(const std::string& file, const char* missing) {
  auto text = readText(file, missing);
  if (!text) return Error{text.error()};
  ParsedFiles& p = parsedFiles();
  {
    std::lock_guard lock(p.mutex);
    if (auto it = p.byPath.find(file); it != p.byPath.end() && it->second.text == text.value())
      return it->second.value;
  }
  auto j = parseJsonText(text.value());
  if (!j) return Error{file + ": " + j.error()};
  auto value = std::make_shared<const json>(std::move(j.value()));
  std::lock_guard lock(p.mutex);
  p.byPath[file] = ParsedFiles::Entry{std::move(text.value()), value};
  return value;
}

}  // namespace bf
