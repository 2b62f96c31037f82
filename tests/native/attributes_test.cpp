// The listing filter over attribute bits, for the two masks the program lists with.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/attributes.h"

namespace {

// Bits the filter must ignore, as Windows defines them.
constexpr std::uint32_t normal = 0x80, temporary = 0x100, compressed = 0x800, offline = 0x1000;

TEST(Attributes, OrdinaryEntriesMask39AndFoldersMask16)
{
    const struct {
        std::uint32_t attributes;
        bool by_39, by_16;
    } cases[] = {
        {0, false, false},
        {normal, false, false},
        {temporary | compressed | offline, false, false},
        {attribute_reparse_point, false, false},
        {attribute_read_only, true, false},
        {attribute_hidden, true, false},
        {attribute_system, true, false},
        {attribute_archive, true, false},
        {attribute_archive | temporary, true, false},
        {attribute_directory, false, true},
        {attribute_directory | attribute_reparse_point, false, true},
        {attribute_directory | attribute_hidden, true, true},
        {attribute_directory | attribute_archive, true, true},
        {0xFFFFFFFFu, true, true},
        {0xFFFFFFFFu & ~0x37u, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attributes_accepted(c.attributes, 39), c.by_39) << "attributes 0x" << std::hex << c.attributes;
        EXPECT_EQ(attributes_accepted(c.attributes, 16), c.by_16) << "attributes 0x" << std::hex << c.attributes;
    }
    // Mask bits outside the five known ones count for nothing, a negative mask included.
    EXPECT_FALSE(attributes_accepted(normal | temporary, static_cast<int>(normal | temporary)));
    EXPECT_TRUE(attributes_accepted(attribute_hidden, -1));
    EXPECT_FALSE(attributes_accepted(attribute_reparse_point, INT32_MIN));
}

}  // namespace
