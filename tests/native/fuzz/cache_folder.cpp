// is_usable_cache_folder takes any registry text, and never lets through only
// spaces, a drive, a drive's root or a network share's root. Input: the text
// itself; then the same bytes read as the parts of such a root.
#include "extract/names.h"
#include "fuzz_support.h"

namespace {

// A server or share name made of whole GBK characters (trail bytes 0x5C and 0x7C
// included) and printable single bytes other than separators, ? and dot.
Text name_from(const Text& piece)
{
    Text name;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(piece[i]);
        if (b >= 0x81 && b <= 0xFE && i + 1 < piece.size()) {
            const unsigned char trail = static_cast<unsigned char>(piece[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                name += piece.substr(i, 2);
                ++i;
            }
        } else if (b > 0x20 && b < 0x7F && b != '\\' && b != '/' && b != '?' && b != '.') {
            name += static_cast<char>(b);
        }
    }
    return name.empty() ? "s" : name;
}

class Shape {
public:
    explicit Shape(std::uint8_t bits) : bits_(bits) {}
    // The next bit of the shape byte picks between the two separators.
    char separator() { return take(1) ? '/' : '\\'; }
    unsigned take(int n)
    {
        const unsigned v = bits_ & ((1u << n) - 1);
        bits_ >>= n;
        return v;
    }

private:
    unsigned bits_;
};

Text separators(Shape& shape, unsigned count)
{
    Text s;
    while (count-- > 0) s += shape.separator();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text text(reinterpret_cast<const char*>(data), size);
    const bool usable = is_usable_cache_folder(text);
    if (text.find_first_not_of(' ') == Text::npos) REQUIRE(!usable);

    Input in(data, size);
    Shape shape(in.byte());
    const std::uint8_t letter_byte = in.byte();
    const Text before(in.byte() % 4, ' '), after(in.byte() % 4, ' ');
    const Text server = name_from(in.piece()), share = name_from(in.piece());

    // A drive and its root, maybe behind a device prefix ("\\?\", "\\.\").
    const char letter = static_cast<char>((letter_byte & 0x20 ? 'a' : 'A') + letter_byte % 26);
    Text drive = before;
    if (const unsigned device = shape.take(2); device != 0) {
        drive += separators(shape, 2) + (device == 1 ? "?" : ".") + separators(shape, 1);
    }
    drive += Text(1, letter) + ":" + separators(shape, shape.take(2)) + after;
    REQUIRE(!is_usable_cache_folder(drive));

    // A network share's root: \\server\share, maybe with final separators.
    Shape share_shape(letter_byte);
    const Text share_root = before + separators(share_shape, 2) + server + separators(share_shape, 1) + share +
                            separators(share_shape, share_shape.take(2)) + after;
    REQUIRE(!is_usable_cache_folder(share_root));
    // One folder further in, it is a folder like any other.
    REQUIRE(is_usable_cache_folder(share_root + "\\x"));
    return 0;
}
