// File attribute bits and the listing filter over them. Nothing here needs
// <windows.h>, so the filter builds and is tested on any platform.
#pragma once

#include <cstdint>

// Attribute bits as Windows defines them (kept here so callers need no <windows.h>).
enum : std::uint32_t {
    attribute_read_only = 0x1,
    attribute_hidden = 0x2,
    attribute_system = 0x4,
    attribute_directory = 0x10,
    attribute_archive = 0x20,
    attribute_reparse_point = 0x400,
};

// Listing masks: mask_files takes every entry with a read-only, hidden, system
// or archive bit (what files carry); mask_folders takes folders.
inline constexpr int mask_files = attribute_read_only | attribute_hidden | attribute_system | attribute_archive;
inline constexpr int mask_folders = attribute_directory;
static_assert(mask_files == 39 && mask_folders == 16, "the listing masks of the design");

// Whether a listing with this mask accepts an entry with these attributes: the
// mask keeps only its read-only, hidden, system, directory and archive bits, and
// the entry must share at least one of them.
bool attributes_accepted(std::uint32_t attributes, int mask);
