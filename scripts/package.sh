#!/usr/bin/env bash
# Sets everything up, builds Meridan for release and makes the Debian package
# build/package/meridan_<version>-<release>_<arch>.deb from the install rules (cmake/install.cmake).
# Install it with: apt install ./build/package/meridan_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build/package -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF
cd build/package
cpack -G DEB
