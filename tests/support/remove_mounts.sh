#!/usr/bin/env bash
# Unmounts every mount below a fixtures folder (the full disk and the
# read-only view that make_fixtures.sh made), deepest first.
set -u
root="$1"
[ -d "$root" ] || exit 0
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo -n"
real="$(realpath "$root")"
findmnt -rn -o TARGET | awk -v r="$real/" 'index($0, r) == 1' | sort -r | while read -r target; do
    $sudo umount "$target" || $sudo umount -l "$target" || true
done
exit 0
