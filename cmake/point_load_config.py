#!/usr/bin/env python3
"""Points the program's PE header at its load configuration.

    point_load_config.py EXE MAP

GNU ld before 2.41 does not fill the load configuration data directory (index
10) from _load_config_used, so this does it after the link: the structure's
address comes from the linker's map, its size from its own Size field, and the
header checksum is computed again. Running it twice changes nothing.
"""
import re
import struct
import sys

LOAD_CONFIG = 10


def pe_checksum(data, checksum_at):
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
    # The checksum field itself counts as zero.
    total -= sum(struct.unpack_from("<HH", data, checksum_at))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main(exe, map_file):
    with open(map_file, encoding="utf-8", errors="replace") as f:
        found = re.findall(r"^\s+0x([0-9a-fA-F]+)\s+_?_load_config_used\s*$", f.read(), re.M)
    if len(set(found)) != 1:
        print("%s: _load_config_used found %d times in %s" % (exe, len(set(found)), map_file), file=sys.stderr)
        return 1
    address = int(found[0], 16)
    with open(exe, "rb") as f:
        data = bytearray(f.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    wide = struct.unpack_from("<H", data, optional)[0] == 0x20B
    image_base = struct.unpack_from("<Q" if wide else "<I", data, optional + (24 if wide else 28))[0]
    rva = address - image_base
    size = None
    for i in range(sections):
        _, virtual_size, start, raw_size, raw = struct.unpack_from("<8sIIII", data, optional + optional_size + 40 * i)
        if start <= rva < start + min(virtual_size, raw_size):
            size = struct.unpack_from("<I", data, raw + rva - start)[0]
    if not size:
        print("%s: no load configuration at 0x%x" % (exe, address), file=sys.stderr)
        return 1
    directory = optional + (112 if wide else 96) + 8 * LOAD_CONFIG
    struct.pack_into("<II", data, directory, rva, size)
    checksum_at = optional + 64
    struct.pack_into("<I", data, checksum_at, pe_checksum(bytes(data), checksum_at))
    with open(exe, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
