#!/usr/bin/env bash
# Symbolic links can only be made from the Linux side: a loop back up the tree,
# a link to a folder outside the cache, and a dangling link.
set -eu
root="$1"
rm -rf "$root"
mkdir -p "$root/loop/cache/sub" "$root/outside"
printf 'in cache' > "$root/loop/cache/sub/clip.flv"
printf 'outside' > "$root/outside/far.flv"
ln -s .. "$root/loop/cache/sub/up"
ln -s ../../../outside "$root/loop/cache/elsewhere"
ln -s does-not-exist "$root/loop/cache/dangling"
