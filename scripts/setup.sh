#!/usr/bin/env bash
# Installs the Debian packages that building Meridan needs (with sudo when not root),
# then configures and builds one build folder.
# usage: scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

# python3-ezdxf and gdal-bin: the DXF readers that the tests labelled "dxfreaders" run on written drawings.
# desktop-file-utils and shared-mime-info: the checks of the desktop entry and file types (label "install").
# poppler-utils and fonts-dejavu-core: the printing tests read the written PDFs back (pdfinfo, pdftotext,
# pdftoppm), printed in DejaVu Sans.
# libeigen3-dev: the sparse least-squares solver of the network adjustment (header-only);
# libmetis-dev: the nested-dissection ordering that keeps that solver's factor small.
packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libeigen3-dev libmetis-dev libgtest-dev libgmock-dev libbenchmark-dev
          python3-ezdxf gdal-bin desktop-file-utils shared-mime-info poppler-utils fonts-dejavu-core)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
  echo "Installing: ${missing[*]}"
  # Wait for another package manager (an unattended upgrade, say) instead of failing at once.
  lock_wait=(-o DPkg::Lock::Timeout=300)
  $sudo apt-get "${lock_wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=$1
shift
cmake -S . -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
