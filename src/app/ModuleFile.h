// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks the program makes on the window module's file before it asks the system to load it: a module cut
// short (an interrupted copy or install) would be mapped past its end, and touching that stops the program
// with a bus error inside the loader, far from any message.
#include <string>

namespace bf {

// Why `file` cannot be a loadable module for this machine ("it is cut short: ..."), or "" when its ELF
// header, program headers, loaded segments and section headers all lie within the file. A missing file gives
// "": the loader says that itself.
std::string moduleFileProblem(const std::string& file);

}  // namespace bf
