// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine log: info, warning and error lines. Lines go to the console (stderr), to a file in the data
// folder when one is opened, and to an in-memory capture that tests and the scenario driver read. The file is
// what a player sends with a report: it starts with a line naming the game and the time, each line has its
// local time, the last few runs are kept beside it (bitfall.log.1 the one before, up to kKeptRuns), and one
// run writes at most kFileLimit bytes.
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
  static constexpr int kKeptRuns = 5;
  static constexpr long kFileLimit = 8L << 20;
  // Starts this file anew from now on, after moving the earlier runs' files along (path.1, path.2, ...), and
  // writes `startLine` first. When they cannot all be moved (a folder in the way), says so and goes on after
  // the last run's lines, which are kept. Returns false (and logs a warning) when it cannot be opened: a
  // link, a pipe or anything but a regular file at `path` is refused (RegularFile.h).
  bool openFile(const std::string& path, std::string_view startLine = {});

 private:
  std::vector<LogLine> captured_;
  bool console_ = true;
  void writeFile(LogLevel level, std::string_view text);
  std::FILE* file_ = nullptr;
  long fileBytes_ = 0;
};

}  // namespace bf
