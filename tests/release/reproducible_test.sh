#!/usr/bin/env bash
# Two release builds of the same sources must give the same bytes: the first
# in this checkout, packaging the i686 program the window tests drove; the
# second later, from a copy of the sources in another, longer folder, built
# from scratch under another time zone and umask. Then the package is opened
# and held to what Windows users get: the three files, the program unchanged,
# the guide in code page 936 with CRLF line ends, every entry dated by the
# commit, no build folder anywhere, and SHA256SUMS that checks out.
#   reproducible_test.sh BUILD WORK
# BUILD is the checkout's build folder (with i686/), WORK a scratch folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(realpath "$1")"
work="$(realpath -m "$2")"
rm -rf "$work"
mkdir -p "$work"
epoch=$(git -C "$root" log -1 --format=%ct) || { echo "FAIL: needs a git checkout for the commit time"; exit 1; }
version=$(sed -n 's/^project(Tessorel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip="Tessorel-$version-win32.zip"

echo "== first release build, in $root"
SOURCE_DATE_EPOCH=$epoch TESSOREL_BUILD="$build" TESSOREL_DIST="$work/first" bash "$root/scripts/release"

copy="$work/second/sources/in/a/much/longer/folder/tessorel"
mkdir -p "$copy"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$copy"
echo "== second release build, in $copy"
(umask 077 && cd "$copy" && SOURCE_DATE_EPOCH=$epoch TZ=Asia/Shanghai TESSOREL_BUILD="$work/second/build" \
    TESSOREL_DIST="$work/second/dist" bash scripts/release)

status=0
for pair in "$build/i686/Tessorel.exe $work/second/build/i686/Tessorel.exe" \
            "$work/first/$zip $work/second/dist/$zip" \
            "$work/first/SHA256SUMS $work/second/dist/SHA256SUMS"; do
    set -- $pair
    if ! cmp "$1" "$2"; then
        echo "FAIL: $(basename "$1") differs between the two builds ($(cmp -l "$1" "$2" 2>/dev/null | wc -l) bytes)"
        status=1
    fi
done
(cd "$work/first" && sha256sum --quiet -c SHA256SUMS) || { echo "FAIL: SHA256SUMS does not check out"; status=1; }

python3 - "$work/first/$zip" "$build/i686/Tessorel.exe" "$epoch" "$version" "$root" "$work" <<'PY' || status=1
import sys, time, zipfile
path, exe, epoch, version, root, work = sys.argv[1:]
failures = []
archive = zipfile.ZipFile(path)
if archive.testzip() is not None:
    failures.append("an entry's CRC does not match")
# Names without the UTF-8 flag are read as code page 437; give back their bytes.
names = [i.filename.encode("cp437").decode("gbk") if not i.flag_bits & 0x800 else i.filename
         for i in archive.infolist()]
if names != ["Tessorel.exe", "使用说明.txt", "LICENSE.txt"]:
    failures.append("entries are %s" % names)
else:
    entries = dict(zip(names, archive.infolist()))
    if archive.read(entries["Tessorel.exe"]) != open(exe, "rb").read():
        failures.append("Tessorel.exe is not the program the tests ran")
    for name in ("使用说明.txt", "LICENSE.txt"):
        raw = archive.read(entries[name])
        if raw.count(b"\n") != raw.count(b"\r\n") or raw.count(b"\r") != raw.count(b"\r\n") or b"\r\n" not in raw:
            failures.append("%s does not end every line with CRLF" % name)
    try:
        guide = archive.read(entries["使用说明.txt"]).decode("gbk")
        if "@VERSION@" in guide or version not in guide:
            failures.append("the guide does not name version %s" % version)
    except UnicodeDecodeError as error:
        failures.append("the guide is not in code page 936: %s" % error)
    if not archive.read(entries["LICENSE.txt"]).startswith(b"MIT License\r\n"):
        failures.append("LICENSE.txt is not the MIT licence")
    t = time.gmtime(int(epoch))
    dated = (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec // 2 * 2)
    for name, info in entries.items():
        if info.date_time != dated:
            failures.append("%s is dated %s, not the commit's %s" % (name, info.date_time, dated))
        for folder in (root, work):
            if folder.encode() in archive.read(info):
                failures.append("%s holds the build path %s" % (name, folder))
for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
PY

exe_version=$(python3 "$root/tests/support/check_program_file.py" --version "$build/i686/Tessorel.exe")
[ "$exe_version" = "$version.0" ] ||
    { echo "FAIL: the package says $version, the program's version record $exe_version"; status=1; }

if [ "$status" = 0 ]; then
    echo "both builds give $(cut -d' ' -f1 "$work/first/SHA256SUMS")  $zip"
    rm -rf "$work"
fi
exit $status
