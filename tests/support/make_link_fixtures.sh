#!/usr/bin/env bash
# Symbolic links can only be made from the Linux side: a loop back up the tree,
# a link to a folder outside the cache, a dangling link, and a folder to delete
# that holds a link to a folder outside it.
set -eu
root="$1"
rm -rf "$root"
mkdir -p "$root/loop/cache/sub" "$root/outside" "$root/deletable/inner"
printf 'in cache' > "$root/loop/cache/sub/clip.flv"
printf 'outside' > "$root/outside/far.flv"
printf 'inner' > "$root/deletable/inner/a.flv"
ln -s .. "$root/loop/cache/sub/up"
ln -s ../../outside "$root/loop/cache/elsewhere"
ln -s does-not-exist "$root/loop/cache/dangling"
ln -s ../outside "$root/deletable/elsewhere"
