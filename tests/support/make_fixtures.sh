#!/usr/bin/env bash
# Fixtures that only the Linux side can make quickly or at all: symbolic links
# (a loop back up the tree, a link to a folder outside the cache, a dangling
# link) and a cache of 100 000 entries.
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

# One linked cache per program run that may change it (clearing deletes files).
for use in extract clear; do
    t="$root/links-$use"
    mkdir -p "$t/cache/sub" "$t/outside/deeper"
    printf 'cache clip' > "$t/cache/sub/clip.flv"
    printf 'cache picture' > "$t/cache/pic.jpg"
    printf 'outside clip' > "$t/outside/far.flv"
    printf 'outside picture' > "$t/outside/deeper/far.jpg"
    ln -s .. "$t/cache/sub/up"
    ln -s ../outside "$t/cache/elsewhere"
    ln -s nowhere.flv "$t/cache/dangling.flv"
    ln -s no-such-folder "$t/cache/dangling-folder"
done
# A link to a file outside, for extraction only: Wine does not show such a link
# as one, and deleting it there deletes the file it points at.
ln -s ../outside/far.flv "$root/links-extract/cache/far-link.flv"

# 100 000 entries: 200 folders of 499 files, 1 000 of them pictures.
python3 - "$root/many/cache" <<'PY'
import os, sys
base = sys.argv[1]
for f in range(200):
    folder = os.path.join(base, "F%07d" % f)
    os.makedirs(folder)
    for i in range(499):
        name = "p%03d[1].jpg" % i if i < 5 else "e%03d[1].htm" % i
        open(os.path.join(folder, name), "wb").close()
PY
