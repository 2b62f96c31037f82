// path_relation and the guard over it against a slow reference that cuts both
// paths into characters and then into folder names. Input: a piece (the first
// path), then the second path. The same pair is also tried with the second
// path spelled another way and with one more folder below it.
#include <string>
#include <vector>

#include "extract/names.h"
#include "host/paths.h"
#include "fuzz_support.h"

namespace {

// Characters as code page 936 reads them; a lead byte alone becomes the
// default character.
std::vector<std::string> characters(const Text& t)
{
    std::vector<std::string> out = gbk_characters(t);
    for (std::string& c : out)
        if (c.size() == 1 && static_cast<unsigned char>(c[0]) >= 0x81 && static_cast<unsigned char>(c[0]) <= 0xFE) c = "?";
    return out;
}

bool prefixed(const Text& t, const std::string& upper_prefix)
{
    if (t.size() < upper_prefix.size()) return false;
    for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
        char c = t[i] == '/' ? '\\' : t[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != upper_prefix[i]) return false;
    }
    return true;
}

struct Place {
    int opening = 0;  // separators it starts with: 0, 1, or 2 for a share
    std::vector<std::string> names;
};

Place place_of(Text t)
{
    if (prefixed(t, "\\\\?\\UNC\\")) t = "\\\\" + t.substr(8);
    else if (prefixed(t, "\\\\?\\") || prefixed(t, "\\\\.\\")) t = t.substr(4);
    Place p;
    std::string name;
    bool at_start = true;
    for (std::string c : characters(t)) {
        if (c == "/") c = "\\";
        if (c == "\\") {
            if (at_start) p.opening = p.opening < 2 ? p.opening + 1 : 2;
            if (!name.empty()) p.names.push_back(name);
            name.clear();
            continue;
        }
        at_start = false;
        if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') c[0] = static_cast<char>(c[0] - 32);
        name += c;
    }
    if (!name.empty()) p.names.push_back(name);
    // After a share's opening, further separators run into it.
    return p;
}

PathRelation reference_relation(const Text& a, const Text& b)
{
    const Place pa = place_of(a), pb = place_of(b);
    if (pa.names.empty() || pb.names.empty() || pa.opening != pb.opening) return PathRelation::apart;
    const std::size_t common = std::min(pa.names.size(), pb.names.size());
    for (std::size_t i = 0; i < common; ++i)
        if (pa.names[i] != pb.names[i]) return PathRelation::apart;
    if (pa.names.size() == pb.names.size()) return PathRelation::same;
    return pa.names.size() > pb.names.size() ? PathRelation::inside : PathRelation::holds;
}

PathRelation reversed(PathRelation r)
{
    return r == PathRelation::inside ? PathRelation::holds : r == PathRelation::holds ? PathRelation::inside : r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const Text a = in.piece();
    const Text b = in.rest();

    const PathRelation r = path_relation(a, b);
    REQUIRE(r == reference_relation(a, b));
    REQUIRE(path_relation(b, a) == reversed(r));
    if (!path_key(a).empty()) REQUIRE(path_relation(a, a) == PathRelation::same);

    // Another spelling of b: other separators, letters, a final separator.
    Text other = b;
    for (char& c : other) {
        if (c == '\\') c = '/';
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    // Changing the letters of a trail byte changes the character: only when b has none.
    bool plain = true;
    for (const std::string& c : characters(b)) plain = plain && c.size() == 1;
    // Unless the separator added turns b (such as \\?) into a device prefix.
    const Text spelled = other + "/";
    auto device_prefix = [](const Text& t) {
        auto separator = [](char c) { return c == '\\' || c == '/'; };
        return t.size() >= 4 && separator(t[0]) && separator(t[1]) && (t[2] == '?' || t[2] == '.') && separator(t[3]);
    };
    if (plain && (device_prefix(b) || !device_prefix(spelled))) REQUIRE(path_relation(a, spelled) == r);

    // One folder further down b: inside b once b names a place, unless the
    // two bytes added make b a device prefix ("\\\\?" and "/x").
    const Text deeper = b + "/x";
    const PathRelation down = path_relation(deeper, b);
    REQUIRE(down == reference_relation(deeper, b));
    if (down == PathRelation::inside) {
        // The guard refuses a cache that holds a guarded folder, or is one.
        REQUIRE(!is_clear_of_guarded_folders(b, {deeper}, Text()));
        REQUIRE(!is_clear_of_guarded_folders(b, {b}, Text()));
        REQUIRE(is_clear_of_guarded_folders(deeper, {b}, Text()));
        REQUIRE(is_clear_of_guarded_folders(b, {b}, b));
    }
    return 0;
}
