#!/usr/bin/env bash
# Fixtures that only the Linux side can make quickly or at all: symbolic links
# (a loop back up the tree, a link to a folder outside the cache, a dangling
# link) and a cache of 100 000 entries.
set -eu
root="$1"
# Mounts of an earlier run go first: rm would stop at them.
bash "$(dirname "${BASH_SOURCE[0]}")/remove_mounts.sh" "$root"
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
# A link to a file outside: extraction copies what it points at; clearing must
# not delete through it (Wine does not show such a link as one, and deleting
# it by name there deletes the file it points at).
ln -s ../outside/far.flv "$root/links-extract/cache/far-link.flv"
ln -s ../outside/far.flv "$root/links-clear/cache/far-link.flv"

# Links where the program's type folders go, and inside one of them. The test
# puts the program into typelink/program.
t="$root/typelink"
mkdir -p "$t/program/WMV文件" "$t/outside/deeper" "$t/outside-empty"
printf 'outside clip' > "$t/outside/keep.flv"
printf 'outside song' > "$t/outside/song.mp3"
printf 'outside video' > "$t/outside/far.wmv"
printf 'outside picture' > "$t/outside/deeper/far.jpg"
printf 'earlier copy' > "$t/program/WMV文件/old.wmv"
ln -s ../outside "$t/program/FLV文件"
ln -s ../outside-empty "$t/program/GIF文件"
ln -s ../nowhere "$t/program/JPG文件"
ln -s ../outside/song.mp3 "$t/program/MP3文件"
ln -s ../../outside/far.wmv "$t/program/WMV文件/far.wmv"
ln -s ../../outside/deeper "$t/program/WMV文件/deeper"

# A full disk and a read-only program folder need mounts, which need root (or
# sudo without a password). Without them the tests that use them are skipped;
# mounts.txt says which exist.
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo -n"
mkdir -p "$root/full" "$root/ro-src" "$root/ro"
: > "$root/mounts.txt"
if $sudo mount -t tmpfs -o size=3m tmpfs "$root/full" 2>/dev/null; then
    $sudo chmod 777 "$root/full"
    echo full >> "$root/mounts.txt"
fi
if $sudo mount --bind "$root/ro-src" "$root/ro" 2>/dev/null; then
    if $sudo mount -o remount,bind,ro "$root/ro" 2>/dev/null; then
        echo read-only >> "$root/mounts.txt"
    else
        $sudo umount "$root/ro" || true
    fi
fi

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
