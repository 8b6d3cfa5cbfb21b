#!/usr/bin/env bash
# Makes the pictures of the help page Starting from the worked example: writes the example,
# walks its road with meridan-cli and renders the drawings (needs python3-ezdxf and
# python3-matplotlib from Debian). The pictures are kept in the repository; run this again
# when the drawings change.
# usage: scripts/make_help_pictures.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "$1")/bin/meridan-cli
repo=$PWD
pictures=$repo/data/help/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The settings and log of this run stay in the scratch folder.
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_STATE_HOME=$work/.state
cd "$work"
"$cli" example . >/dev/null
for step in "traverse example.cal" "benchmarks example.cal --doubles keep-old" "topo example.cal" \
            "topo example.cal --3d" "profiles example.cal" "profile-drawing example.cal --dimension-layers 10"; do
  # shellcheck disable=SC2086
  "$cli" $step >/dev/null
done
render() { /usr/bin/python3 "$repo/scripts/dxf_to_png.py" "$@" 2>/dev/null; }
# The street corner with the building and the profile lines; the whole profile drawing.
render example.dxf "$pictures/example-topography.png" 720 1030 2010 1125 2090
render example_profiles.dxf "$pictures/example-profiles.png" 720
ls -l "$pictures"
