#!/bin/sh
# Builds the free-mode park's prop layouts from the designer's draft with the layout
# builders: every prop is dropped onto the park's ground (scene 4), named after its pool
# item and recorded into its group's layout asset.
#   tools/park_layouts.sh [path/to/crashcourse]
set -eu
game=${1:-build/debug/src/crashcourse}
here=$(cd "$(dirname "$0")/.." && pwd)
draft="$here/assets/data/drafts/park_props.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$draft" "$work/draft.json"
for group in PlazaProps GapProps SouthProps HalfPipeProps TrackProps; do
  "$game" tools DropToGround "$work/draft.json" "$work/draft.json" "$group" --scene 4
done
for item in CRACKER Barrel Sphere CrateStack; do
  "$game" tools RenameItems "$work/draft.json" "$work/draft.json" . "$item" "$item"
done
"$game" tools RecordLayout "$work/draft.json" PlazaProps layouts/park_plaza
"$game" tools RecordLayout "$work/draft.json" GapProps layouts/park_gap
"$game" tools RecordLayout "$work/draft.json" SouthProps layouts/park_south
"$game" tools RecordLayout "$work/draft.json" HalfPipeProps layouts/park_halfpipe
"$game" tools RecordLayout "$work/draft.json" TrackProps layouts/park_track
