// The listing filter over attribute bits, for the two masks the program lists
// with, and for masks that carry bits it must ignore.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/attributes.h"

namespace {

// Bits the filter must ignore, as Windows defines them.
constexpr std::uint32_t volume_label = 0x8, device = 0x40, normal = 0x80, temporary = 0x100, compressed = 0x800,
                        offline = 0x1000, not_content_indexed = 0x2000, encrypted = 0x4000;

// Each row states the result for both masks at once. Mask 39 is 0x27 and mask 16 is 0x10, so
// together they cover the five bits of 0x37. The last row sets every bit except those five, and
// both masks must refuse it.
TEST(Attributes, OrdinaryEntriesMask39AndFoldersMask16)
{
    const struct {
        std::uint32_t attributes;
        // These are the expected results of attributes_accepted for the same attribute word under
        // mask 39 and under mask 16.
        bool by_39, by_16;
    } cases[] = {
        {0, false, false},
        {normal, false, false},
        {temporary, false, false},
        {not_content_indexed, false, false},
        {temporary | compressed | offline, false, false},
        {compressed | offline | encrypted, false, false},
        {attribute_reparse_point, false, false},
        // Mask 39 takes any of the read-only, hidden, system and archive bits...
        {attribute_read_only, true, false},
        {attribute_hidden, true, false},
        {attribute_system, true, false},
        {attribute_archive, true, false},
        {attribute_archive | temporary, true, false},
        {attribute_hidden | attribute_system | attribute_read_only, true, false},
        // ... mask 16 takes folders, links to folders included.
        {attribute_directory, false, true},
        {attribute_directory | attribute_reparse_point, false, true},
        {attribute_directory | attribute_hidden, true, true},
        {attribute_directory | attribute_system, true, true},
        {attribute_directory | attribute_read_only, true, true},
        {attribute_directory | attribute_archive, true, true},
        {0xFFFFFFFFu, true, true},
        {0xFFFFFFFFu & ~0x37u, false, false},
    };
    // Both masks are checked for every row, so a word such as directory plus hidden must pass each
    // mask for its own bit.
    for (const auto& c : cases) {
        EXPECT_EQ(attributes_accepted(c.attributes, 39), c.by_39) << "attributes 0x" << std::hex << c.attributes;
        EXPECT_EQ(attributes_accepted(c.attributes, 16), c.by_16) << "attributes 0x" << std::hex << c.attributes;
    }
}

// The rows pair attribute words with masks made only of ignored bits, so even an exact match on
// such a bit is refused. A mask of -1 sets all bits and still accepts hidden or archive.
TEST(Attributes, MaskBitsOutsideTheFiveKnownOnesCountForNothing)
{
    const struct {
        std::uint32_t attributes;
        // The mask is signed, so -1 and INT32_MIN stand for masks with the sign bit set. INT32_MIN
        // carries only 0x80000000, none of the five bits.
        int mask;
        bool accepted;
    } cases[] = {
        {normal, normal, false},
        {temporary, temporary, false},
        {normal | temporary, static_cast<int>(normal | temporary), false},
        {not_content_indexed, not_content_indexed, false},
        {attribute_reparse_point, attribute_reparse_point, false},
        {volume_label, volume_label, false},
        // A negative mask included.
        {normal | temporary | volume_label | device, -1, false},
        {0xFFFFFFFFu & ~0x37u, -1, false},
        {attribute_reparse_point, INT32_MIN, false},
        {attribute_archive, -1, true},
        {attribute_hidden, -1, true},
        {attribute_hidden, attribute_hidden | normal | temporary, true},
    };
    // std::hex is set before the attribute word, so the mask after it also prints in hexadecimal.
    for (const auto& c : cases)
        EXPECT_EQ(attributes_accepted(c.attributes, c.mask), c.accepted)
            << "attributes 0x" << std::hex << c.attributes << ", mask 0x" << c.mask;
}

}  // namespace
