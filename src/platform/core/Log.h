#pragma once
// The engine log: info, warning and error lines. Lines go to the console (stderr), to a file in the data folder
// when one is opened, and to an in-memory capture that tests and the scenario driver read.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

enum class LogLevel { Info, Warning, Error };
const char* logLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

class Log {
public:
  Log();
  ~Log();
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // Lines since the last take(); the capture is bounded so that a long run cannot grow it without limit.
  std::vector<LogLine> take();
  const std::vector<LogLine>& captured() const { return captured_; }
  bool contains(std::string_view text) const;

  void setConsole(bool on) { console_ = on; }
  // Appends to this file from now on; returns false (and logs a warning) when it cannot be opened.
  bool openFile(const std::string& path);

private:
  std::vector<LogLine> captured_;
  bool console_ = true;
  std::FILE* file_ = nullptr;
};

}  // namespace bf
