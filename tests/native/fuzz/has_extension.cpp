// has_extension against a slow reference over characters: the name, less its
// final dots and spaces, ends in the character "." and the extension's
// characters, single-byte letters folded. Input: a piece (the extension),
// then the name.
#include <string>
#include <vector>

#include "extract/names.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> folded_characters(const Text& t)
{
    std::vector<std::string> out = gbk_characters(t);
    for (std::string& c : out)
        if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') c[0] = static_cast<char>(c[0] - 32);
    return out;
}

bool reference_has_extension(const Text& name, const Text& extension)
{
    std::vector<std::string> n = folded_characters(name);
    while (!n.empty() && (n.back() == "." || n.back() == " ")) n.pop_back();
    if (n.empty()) return false;
    if (extension.empty()) {
        for (const std::string& c : n)
            if (c == ".") return false;
        return true;
    }
    std::vector<std::string> tail = folded_characters(extension);
    tail.insert(tail.begin(), ".");
    if (tail.size() > n.size()) return false;
    return std::equal(tail.begin(), tail.end(), n.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const Text extension = in.piece();
    const Text name = in.rest();
    const bool member = has_extension(name, extension);
    REQUIRE(member == reference_has_extension(name, extension));
    // Any name made of a stem and the extension belongs, whatever the case of its letters.
    if (!extension.empty() && names_an_extension(extension)) {
        Text lower = extension;
        bool plain = true;
        for (const auto& c : folded_characters(extension)) plain = plain && c.size() == 1;
        if (plain)
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        const Text made = "stem." + lower;
        if (extension.find_last_not_of(". ") == extension.size() - 1) REQUIRE(has_extension(made, extension));
    }
    return 0;
}
