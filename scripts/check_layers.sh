#!/usr/bin/env bash
# Fails, naming file and line, when a source file includes a header of a room it does not stand
# on: a room above its own, a room beside it, or the tests. The rooms, bottom to top, and what
# each stands on are the README's layout table and screens/CMakeLists.txt; the libraries link
# the same way, and cmake/rooms.cmake makes the compiler refuse most such includes as well.
# Tests and benchmarks may include every room.
set -euo pipefail
cd "$(dirname "$0")/.."

# The room a path (a file, or an included header) belongs to; nothing for tests and benchmarks.
room_of() {
    case "$1" in
        core/*) echo core ;;
        transform/*) echo transform ;;
        analysis/*) echo analysis ;;
        graphics/*) echo graphics ;;
        host/desktop/*) echo desktop ;;
        host/*) echo host ;;
        screens/screen_context.h | screens/screen_state.h) echo screen_context ;;
        screens/widgets/*) echo widgets ;;
        screens/title_screen.*) echo title_screen ;;
        screens/graph/*) echo graph ;;
        screens/report/*) echo report ;;
        screens/model_editor/*) echo model_editor ;;
        screens/tuning/*) echo tuning ;;
        screens/analysis/*) echo analysis_screens ;;
        app/*) echo app ;;
        tools/cli/*) echo cli ;;
        tools/replay/*) echo replay ;;
        tools/helpc/*) echo helpc ;;
        *) echo "" ;;
    esac
}

# What each room stands on, every room below it spelled out.
declare -A below=(
    [core]=""
    [transform]="core"
    [analysis]="core transform"
    [graphics]="core"
    [host]="core graphics"
    [desktop]="core graphics host"
    [screen_context]="core graphics host"
    [widgets]="core graphics host screen_context"
    [graph]="core transform analysis graphics host screen_context widgets"
    [report]="core graphics host screen_context widgets"
    [title_screen]="core graphics host screen_context widgets"
    [model_editor]="core transform graphics host screen_context widgets report title_screen"
    [tuning]="core transform analysis graphics host screen_context widgets graph report
              title_screen model_editor"
    [analysis_screens]="core transform analysis graphics host screen_context widgets graph
                        report title_screen model_editor tuning"
    [app]="core transform analysis graphics host desktop screen_context widgets graph report
           title_screen model_editor tuning analysis_screens"
    [cli]="core transform analysis graphics host"
    [replay]="core transform analysis graphics host screen_context widgets graph report
              title_screen model_editor tuning analysis_screens app"
    [helpc]="core"
)

failures=0
while IFS= read -r -d '' file; do
    own=$(room_of "$file")
    [[ -n "$own" ]] || continue
    read -r -a rooms <<< "$(echo ${below[$own]})"
    allowed=" $own ${rooms[*]} "
    line=0
    while IFS= read -r text; do
        line=$((line + 1))
        [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        header=${BASH_REMATCH[1]}
        [[ "$header" == */* ]] || continue  # a file beside it, in its own folder
        target=$(room_of "$header")
        if [[ -n "$target" && "$allowed" == *" $target "* ]]; then
            continue
        fi
        echo "$file:$line: room $own includes $header (${target:-no room}), which it does not stand on" >&2
        failures=$((failures + 1))
    done < "$file"
done < <(git ls-files -z -- '*.h' '*.cpp')

if ((failures > 0)); then
    echo "check_layers: $failures include(s) across the order of the rooms" >&2
    exit 1
fi
echo "check_layers: every include stays within its room or the rooms below it"
