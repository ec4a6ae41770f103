// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace bf {

namespace {
constexpr size_t kCaptureLimit = 20000;
}

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

Log::Log() { console_ = std::getenv("BITFALL_TEST") == nullptr; }

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
  if (captured_.size() >= kCaptureLimit) captured_.erase(captured_.begin(), captured_.begin() + kCaptureLimit / 2);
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
  if (fileBytes_ >= kFileLimit) std::fprintf(file_, "[log] this run's log is full: later lines are not written\n");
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

bool Log::openFile(const std::string& path, std::string_view startLine) {
  if (file_) std::fclose(file_);
  std::error_code ec;
  for (int i = kKeptRuns - 1; i >= 1; --i) {
    std::string from = i == 1 ? path : path + "." + std::to_string(i - 1);
    if (std::filesystem::is_regular_file(from, ec)) std::filesystem::rename(from, path + "." + std::to_string(i), ec);
  }
  file_ = std::fopen(path.c_str(), "w");
  fileBytes_ = 0;
  if (!file_) {
    warning("[log] cannot open log file " + path);
    return false;
  }
  if (!startLine.empty())
    fileBytes_ += std::fprintf(file_, "%s %.*s\n", localTime("%Y-%m-%d %H:%M:%S %z").c_str(), int(startLine.size()),
                               startLine.data());
  return true;
}

}  // namespace bf
