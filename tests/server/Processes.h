// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the server tests start: the game and the server as programs of their own, their output into files,
// their end awaited; and whole files read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace bf::test {

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts args[0] with `args` (no shell), its standard output into `out` and its errors into `err`, both
// appended to or both written afresh.
inline pid_t spawnInto(std::vector<std::string> args, const std::string& out, const std::string& err,
                       bool append = true) {
  const int mode = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), mode, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), mode, 0644);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0) << args[0];
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// How the program ended: its exit code, or 128 and the signal that ended it.
inline int exitCodeOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace bf::test
