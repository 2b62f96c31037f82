#!/usr/bin/env bash
# Fails when the 32-bit program imports a DLL or a function that is not on the
# list of those known to exist on Windows XP SP3 (tests/support/xp_imports.txt).
set -euo pipefail
exe="$1"
allowed="$(dirname "${BASH_SOURCE[0]}")/xp_imports.txt"
[ -f "$exe" ] || { echo "no such program: $exe"; exit 1; }
imports=$(i686-w64-mingw32-objdump -p "$exe" | awk '
    /DLL Name:/ { dll = toupper($3); next }
    /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { if (dll != "") print dll, $3 }
    /^$/ { }' | sort -u)
[ -n "$imports" ] || { echo "could not read the import table of $exe"; exit 1; }
unknown=$(comm -23 <(printf '%s\n' "$imports") <(grep -v '^#' "$allowed" | sort -u))
count=$(printf '%s\n' "$imports" | wc -l)
if [ -n "$unknown" ]; then
    echo "imports not known to exist on Windows XP:"
    printf '%s\n' "$unknown" | sed 's/^/  /'
    exit 1
fi
echo "all $count imports of $(basename "$exe") are on the Windows XP list"
