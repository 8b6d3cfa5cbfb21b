#!/usr/bin/env bash
# Sets everything up, builds Meridan for release and makes the Debian package
# build/package/meridan_<version>-<release>_<arch>.deb from the install rules (cmake/install.cmake).
# Install it with: apt install ./build/package/meridan_*.deb
# The package's maintainer: MERIDAN_PACKAGE_CONTACT="Name <address>" scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
contact=()
if [ -n "${MERIDAN_PACKAGE_CONTACT:-}" ]; then contact=(-DMERIDAN_PACKAGE_CONTACT="$MERIDAN_PACKAGE_CONTACT"); fi
scripts/setup.sh build/package -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF "${contact[@]}"
cd build/package
cpack -G DEB
