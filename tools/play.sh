#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the game window, or explains how to play headless on a machine with no display.
bin="$1"; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "bitfall: no display found (DISPLAY is not set). Run it headless instead: $bin --headless --script tests/fixtures/scenarios/play.json"
  exit 1
fi
exec "$bin" "$@"
