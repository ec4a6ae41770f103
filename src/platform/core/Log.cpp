// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Log.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/RegularFile.h"

namespace bf {

namespace {
constexpr size_t kCaptureLimit = 20000;
}

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

Log::Log() {
  console_ = std::getenv("BITFALL_TEST") == nullptr;
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
  if (captured_.size() >= kCaptureLimit)
    captured_.erase(captured_.begin(), captured_.begin() + kCaptureLimit / 2);
  captured_.push_back({level, std::string(text)});
  if (console_) std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
  if (file_) writeFile(level, text);
}

namespace {
std::string localTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  return std::string(buf, std::strftime(buf, sizeof buf, format, &tm));
}
}  // namespace

void Log::writeFile(LogLevel level, std::string_view text) {
  if (fileBytes_ >= kFileLimit) return;
  int n = std::fprintf(file_, "%s [%s] %.*s\n", localTime("%H:%M:%S").c_str(), logLevelName(level),
                       int(text.size()), text.data());
  fileBytes_ += std::max(n, 0);
  if (fileBytes_ >= kFileLimit)
    std::fprintf(file_, "[log] this run's log is full: later lines are not written\n");
  std::fflush(file_);
}

std::vector<LogLine> Log::take() {
  std::vector<LogLine> out;
  out.swap(captured_);
  return out;
}

bool Log::contains(std::string_view text) const {
  return std::any_of(captured_.begin(), captured_.end(), [&](const LogLine& l) { return l.text == text; });
}

namespace {

bool isRegular(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Moves the earlier runs' files along (path.1 to path.2, ...; path to path.1); only regular files move. A
// move that fails stops the rotation there, so that no file is moved onto one still in place: the reason is
// given back, "" when every move was made.
std::string rotate(const std::string& path, int kept) {
  for (int i = kept - 1; i >= 1; --i) {
    std::string from = i == 1 ? path : path + "." + std::to_string(i - 1),
                to = path + "." + std::to_string(i);
    if (!isRegular(from)) continue;
    if (::rename(from.c_str(), to.c_str()) != 0) {
      int err = errno;
      struct stat st {};
      std::string why = ::lstat(to.c_str(), &st) == 0 && !S_ISREG(st.st_mode)
                            ? to + " is " + fileTypeName(st.st_mode) + ", not a log file"
                            : std::strerror(err);
      return "cannot move " + from + " to " + to + " (" + why + ")";
    }
  }
  return {};
}

}  // namespace

bool Log::openFile(const std::string& path, std::string_view startLine) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  fileBytes_ = 0;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    warning("[log] cannot open log file " + path + ": it is " + fileTypeName(st.st_mode) +
            ", not a regular file; this run logs to standard error only");
    return false;
  }
  const std::string rotation = rotate(path, kKeptRuns);
  // The earlier runs were not moved along: this one goes on after the last one's lines instead of emptying
  // them.
  auto opened = openRegularFile(path, rotation.empty() ? FileMode::Write : FileMode::Append);
  if (!opened) {
    warning("[log] cannot open log file " + path + ": " + opened.error());
    return false;
  }
  file_ = ::fdopen(opened->fd(), rotation.empty() ? "w" : "a");
  if (!file_) {
    warning("[log] cannot open log file " + path + ": " + std::strerror(errno));
    return false;
  }
  opened->release();
  if (!startLine.empty())
    fileBytes_ += std::fprintf(file_, "%s %.*s\n", localTime("%Y-%m-%d %H:%M:%S %z").c_str(),
                               int(startLine.size()), startLine.data());
  if (!rotation.empty())
    warning("[log] the earlier runs' logs were not moved along: " + rotation +
            "; this run's lines follow the last run's in " + path);
  return true;
}

}  // namespace bf
