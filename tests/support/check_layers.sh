#!/usr/bin/env bash
# Fails on any include that runs up the program's layers. From the top down:
# app (start-up, state, commands) -> ui (window designs, texts) -> extract (the
# window-free core) -> host (Win32 and text). A layer includes only its own
# headers and those of the layers below; res/ (resource ids) is open to all.
# The core also knows no window: extract/ includes none of host's window,
# theme or picture headers, nor <windows.h> itself.
set -euo pipefail
root="${1:-$(dirname "${BASH_SOURCE[0]}")/../..}"
cd "$root"
rank() {
    case "$1" in
        host) echo 0 ;; extract) echo 1 ;; ui) echo 2 ;; app) echo 3 ;; res) echo -1 ;; *) echo "" ;;
    esac
}
status=0
checked=0
# Every include line, as file:line.
while IFS=: read -r file line; do
    layer="${file%%/*}"
    own=$(rank "$layer")
    if [[ "$line" =~ ^[[:space:]]*\#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
        included="${BASH_REMATCH[1]}"
        target="${included%%/*}"
        other=$(rank "$target")
        checked=$((checked + 1))
        if [ -z "$other" ]; then
            echo "$file includes \"$included\", which belongs to no layer"; status=1
        elif [ "$other" -gt "$own" ]; then
            echo "$file ($layer) includes \"$included\" ($target): an include up the layers"; status=1
        fi
        if [ "$layer" = extract ] && [[ "$included" =~ ^host/(windows|window_|theme|picture) ]]; then
            echo "$file includes \"$included\": the core knows no window"; status=1
        fi
    elif [ "$layer" = extract ] && [[ "$line" =~ \<windows\.h\> ]]; then
        echo "$file includes <windows.h>: the core reaches Windows through host/ only"; status=1
    fi
done < <(grep -H '^[[:space:]]*#[[:space:]]*include' app/*.h app/*.cpp ui/*.h ui/*.cpp extract/*.h extract/*.cpp \
             host/*.h host/*.cpp 2>/dev/null)
[ "$checked" -gt 0 ] || { echo "no includes found under $root"; exit 1; }
[ "$status" = 0 ] && echo "the $checked includes of app/, ui/, extract/ and host/ keep to the layers"
exit $status
