#!/usr/bin/env bash
# Prepares the folder Brelvox runs in and prints it: ${XDG_DATA_HOME:-~/.local/share}/brelvox,
# made when missing. The program reads its tags file "brelvox_tags.xml" from the current
# folder; the sample tags are copied there when no tags file exists (an existing one is never
# overwritten).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${XDG_DATA_HOME:-}
case $base in /*) ;; *) base="$HOME/.local/share" ;; esac
data="$base/brelvox"
mkdir -p "$data"
if [ ! -e "$data/brelvox_tags.xml" ]; then
  cp -n "$root/samples/brelvox_tags.xml" "$data/brelvox_tags.xml"
fi
printf '%s\n' "$data"
