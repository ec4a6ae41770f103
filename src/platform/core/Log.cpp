#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>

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
  if (file_) {
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    std::fflush(file_);
  }
}

std::vector<LogLine> Log::take() {
  std::vector<LogLine> out;
  out.swap(captured_);
  return out;
}

bool Log::contains(std::string_view text) const {
  return std::any_of(captured_.begin(), captured_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool Log::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    warning("[log] cannot open log file " + path);
    return false;
  }
  return true;
}

}  // namespace bf
