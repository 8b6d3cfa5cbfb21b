#!/bin/sh
# Runs a test program with per-user folders of its own, made fresh inside the test home
# ($HOME) and removed afterwards: test programs that run at the same time (ctest -j) never
# share a settings file, a program log or a project folder.
set -u
home=$(mktemp -d "${HOME:?}/run.XXXXXX") || exit 1
mkdir -p "$home/.config" "$home/.local/state" "$home/.local/share" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime "$@"
status=$?
rm -rf "$home"
exit $status
