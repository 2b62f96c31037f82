// The attribute filter of directory listings.
#include "host/attributes.h"

bool attributes_accepted(std::uint32_t attributes, int mask)
{
    const std::uint32_t effective = static_cast<std::uint32_t>(mask) &
        (attribute_read_only | attribute_hidden | attribute_system | attribute_directory | attribute_archive);
    // With mask_folders (16), a file bearing only the archive bit (0x20) gives 0x20 & 0x10 = 0 and
    // is refused.
    return (attributes & effective) != 0;
}
