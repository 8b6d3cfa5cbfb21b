#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test (GoogleTest for the computations, Qt Test offscreen for the editor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DMERIDAN_SANITIZE=ON
cd build/test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
