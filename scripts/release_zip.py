#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on its entries' names and contents.

    release_zip.py OUT.zip EPOCH NAME=FILE ...

Entries are stored in the order given, deflated, all dated EPOCH (seconds,
UTC, as SOURCE_DATE_EPOCH), with MS-DOS as the system they were made on and
the archive attribute, and with no extra time or owner fields. A name outside
ASCII is written in code page 936, which the zip folders of Chinese Windows
(XP on) read names in, with Info-ZIP's Unicode path field holding it in UTF-8
for the tools that read that.
"""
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


def main(argv):
    if len(argv) < 4 or any("=" not in a for a in argv[3:]):
        print(__doc__, file=sys.stderr)
        return 2
    entries = []
    for argument in argv[3:]:
        name, path = argument.split("=", 1)
        with open(path, "rb") as f:
            entries.append((name, f.read()))
    write_zip(argv[1], int(argv[2]), entries)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
