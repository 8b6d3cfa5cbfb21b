#!/usr/bin/env bash
# Sets everything up and starts the editor; arguments are passed on (a file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build/release -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF
exec build/release/bin/meridan "$@"
