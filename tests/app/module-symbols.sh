#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window module against its contract (src/platform/desktop/ModuleInterface.h): it imports no C++ symbol of
# the program (every C++ symbol it needs from outside is a versioned one of the C++ runtime, GLIBCXX, CXXABI or
# GCC; everything of the program comes through the table), and it shows one entry of its own.
# Usage: module-symbols.sh bitfall-desktop.so
set -uo pipefail
module=$1
failed=0

# An undefined C++ name (mangled, _Z...) without a version is one the program would have to supply.
imports=$(nm -D --undefined-only "$module" | awk '{print $NF}' | grep -E '^_Z' | grep -v '@' || true)
if [ -n "$imports" ]; then
  echo "$module imports C++ symbols that the table does not pass:"
  echo "$imports" | c++filt | sed 's/^/  /'
  failed=1
fi
exports=$(nm -D --defined-only "$module" | awk '{print $NF}' | grep -vxE 'bitfallDesktopModule|_init|_fini' || true)
if [ -n "$exports" ]; then
  echo "$module shows symbols beside its entry:"
  echo "$exports" | c++filt | sed 's/^/  /'
  failed=1
fi
if ! nm -D --defined-only "$module" | grep -qw bitfallDesktopModule; then
  echo "$module has no bitfallDesktopModule entry"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "$module: imports nothing of the program, shows its one entry"
exit "$failed"
