// Path comparison as Windows compares names, over GBK texts.
#include "host/paths.h"

namespace {

bool starts_with_folded(const Text& t, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= t.size()) return false;
        char c = t[i] == '/' ? '\\' : t[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Whether byte n of key starts a character (or is its end).
bool is_character_start(const Text& key, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) i += code_page_character_length(key, i);
    return i == n;
}

}  // namespace

Text path_key(const Text& path)
{
    // The prefixes are plain single bytes; "/" is taken for "\\" in them too.
    Text p = path;
    if (starts_with_folded(p, "\\\\?\\UNC\\")) p.erase(2, 6);
    else if (starts_with_folded(p, "\\\\?\\") || starts_with_folded(p, "\\\\.\\")) p.erase(0, 4);

    Text key;
    key.reserve(p.size());
    std::size_t i = 0;
    if (starts_with_folded(p, "\\\\")) {
        key = "\\\\";  // the opening of a share's name
        i = 2;
    }
    bool after_separator = !key.empty();
    std::size_t end_of_name = key.size();  // where the final separators begin
    while (i < p.size()) {
        const std::size_t n = code_page_character_length(p, i);
        if (n == 2) {
            key.append(p, i, 2);
            after_separator = false;
            end_of_name = key.size();
        } else if (p[i] == '\\' || p[i] == '/') {
            // A "/" that follows a lead byte is still a "/": it is no trail byte.
            if (!after_separator) key.push_back('\\');  // a run of separators is one
            after_separator = true;
        } else {
            char c = p[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            // A lead byte without its trail byte converts to the default
            // character, whichever it was; it must not pair with what follows.
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte >= 0x81 && byte <= 0xFE) c = '?';
            key.push_back(c);
            after_separator = false;
            end_of_name = key.size();
        }
        i += n;
    }
    // Final separators name the same folder; "\\\\" alone names none.
    key.resize(end_of_name);
    if (key == "\\\\") key.clear();
    return key;
}

PathRelation path_relation(const Text& a, const Text& b)
{
    const Text ka = path_key(a), kb = path_key(b);
    if (ka.empty() || kb.empty()) return PathRelation::apart;
    if (ka == kb) return PathRelation::same;
    // One lies below the other when it goes on from the other's end with a separator.
    auto below = [](const Text& deeper, const Text& upper) {
        return deeper.size() > upper.size() && deeper.compare(0, upper.size(), upper) == 0 &&
               deeper[upper.size()] == '\\' && is_character_start(deeper, upper.size());
    };
    if (below(ka, kb)) return PathRelation::inside;
    if (below(kb, ka)) return PathRelation::holds;
    return PathRelation::apart;
}

bool is_drive_root(const Text& path)
{
    if (path.size() < 2 || path[1] != ':' || path[0] == '\\' || path[0] == '/') return false;
    return path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/'));
}
