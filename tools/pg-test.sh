#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A throwaway PostgreSQL cluster for the tests: `tools/pg-test.sh start DIR` makes one in a new temporary folder,
# listening only on a Unix socket there (no TCP port), and writes its connection URL to DIR/url;
# `tools/pg-test.sh stop DIR` stops it and removes both folders. Run as root (CI), the cluster belongs to the unprivileged user `nobody`, since PostgreSQL
# refuses to run as root. Without PostgreSQL's programs it says so, writes no URL and exits 0 (the tests that
# need it then skip).
set -eu
action=${1:?start or stop}
dir=${2:?the cluster folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
case $action in
  start)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
      echo "pg-test: PostgreSQL is not installed (tools/deps.sh installs it); its tests will skip"
      exit 0
    fi
    "$0" stop "$dir"
    mkdir -p "$dir"
    # The cluster's own folder is in the system's temporary folder, which its unprivileged owner can reach.
    cluster=$(mktemp -d /tmp/bitfall-pg-XXXXXX)
    echo "$cluster" >"$dir/cluster"
    [ "$(id -u)" -eq 0 ] && chown nobody "$cluster"
    as_owner "$bin/initdb" -D "$cluster/data" -U bitfall -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log"; exit 1; }
    as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
      -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null || { cat "$cluster/server.log"; exit 1; }
    echo "postgresql:///postgres?host=$cluster&user=bitfall" >"$dir/url"
    echo "pg-test: PostgreSQL in $cluster"
    ;;
  stop)
    cluster=$(cat "$dir/cluster" 2>/dev/null || true)
    if [ -n "$cluster" ] && [ -f "$cluster/data/postmaster.pid" ]; then
      as_owner "$bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null || true
    fi
    [ -n "$cluster" ] && rm -rf "$cluster"
    rm -rf "$dir"
    ;;
  *) echo "pg-test: start or stop"; exit 2 ;;
esac
