#!/usr/bin/env python3
"""Packages the program for Windows users, in bytes that depend only on what goes in.

    release_zip.py ROOT PROGRAM DIST EPOCH

Writes DIST/Tessorel-<version>-win32.zip, the version read from ROOT's
CMakeLists.txt, holding PROGRAM as Tessorel.exe, ROOT/docs/使用说明.txt as
使用说明.txt in code page 936 and ROOT/LICENSE as LICENSE.txt, both with CRLF
line ends so that Notepad on XP shows them and with @VERSION@ replaced; and
DIST/SHA256SUMS beside it, as sha256sum writes it.

Entries are stored in that order, deflated, all dated EPOCH (seconds, UTC, as
SOURCE_DATE_EPOCH), with MS-DOS as the system they were made on and the
archive attribute, and with no extra time or owner fields. A name outside
ASCII is written in code page 936, which the zip folders of Chinese Windows
(XP on) read names in, with Info-ZIP's Unicode path field holding it in UTF-8
for the tools that read that.
"""
import hashlib
import os
import re
import struct
import sys
import time
import zlib

FILE_ATTRIBUTE_ARCHIVE = 0x20


def dos_date_time(epoch):
    t = time.gmtime(max(epoch, 315532800))  # zip dates start in 1980
    return ((t.tm_year - 1980) << 9 | t.tm_mon << 5 | t.tm_mday,
            t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec // 2)


def encoded_name(name):
    """(name bytes, extra field) of an entry."""
    try:
        return name.encode("ascii"), b""
    except UnicodeEncodeError:
        raw = name.encode("gbk")
        unicode_path = struct.pack("<BI", 1, zlib.crc32(raw)) + name.encode("utf-8")
        return raw, struct.pack("<HH", 0x7075, len(unicode_path)) + unicode_path


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return packer.compress(data) + packer.flush()


def write_zip(out_path, epoch, entries):
    date, clock = dos_date_time(epoch)
    body = bytearray()
    directory = bytearray()
    for name, data in entries:
        raw_name, extra = encoded_name(name)
        packed = deflate(data)
        crc = zlib.crc32(data)
        fields = struct.pack("<HHHHHIIIHH", 20, 0, 8, clock, date, crc, len(packed), len(data),
                             len(raw_name), len(extra))
        directory += (b"PK\1\2" + struct.pack("<H", 20) + fields +
                      struct.pack("<HHHII", 0, 0, 0, FILE_ATTRIBUTE_ARCHIVE, len(body)) + raw_name + extra)
        body += b"PK\3\4" + fields + raw_name + extra + packed
    end = b"PK\5\6" + struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    with open(out_path, "wb") as f:
        f.write(bytes(body + directory + end))


def read_version(root):
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"^project\(Tessorel VERSION ([0-9.]+)", f.read(), re.MULTILINE)
    if not found:
        raise SystemExit("no version in CMakeLists.txt")
    return found.group(1)


def windows_text(path, version, encoding):
    """A text file with @VERSION@ filled in and CRLF line ends, in the given code page."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("@VERSION@", version)
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode(encoding)


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    root, program, dist, epoch = argv[1:]
    version = read_version(root)
    with open(program, "rb") as f:
        entries = [("Tessorel.exe", f.read()),
                   ("使用说明.txt", windows_text(os.path.join(root, "docs", "使用说明.txt"), version, "gbk")),
                   ("LICENSE.txt", windows_text(os.path.join(root, "LICENSE"), version, "ascii"))]
    name = "Tessorel-%s-win32.zip" % version
    os.makedirs(dist, exist_ok=True)
    sums = os.path.join(dist, "SHA256SUMS")
    if os.path.exists(sums):
        os.remove(sums)
    write_zip(os.path.join(dist, name), int(epoch), entries)
    with open(os.path.join(dist, name), "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(sums, "w", encoding="ascii", newline="\n") as f:
        f.write("%s  %s\n" % (digest, name))
    print("== " + os.path.join(dist, name), file=sys.stderr)
    print("%s  %s" % (digest, name), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
