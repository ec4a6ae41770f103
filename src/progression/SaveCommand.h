// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save-file tools of the command line, `bitfall save ...`:
//   dump FILE                                               print the record as JSON (class and fields)
//   write FILE --kind progression|choice|settings Field=Value ...   write a record; fields not named are 0 or
//   false
// `args` are the words after "save". Gives the exit code: 0 done, 1 the file could not be read or written, 2
// the command was not understood.
#include <iosfwd>
#include <string>
#include <vector>

namespace bf {

int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bf
