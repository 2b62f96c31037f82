// Name and path decisions shared by the inventory and the extraction.
#include "extract/names.h"

#include <cstring>

bool is_usable_cache_folder(const Text& folder)
{
    std::size_t start = folder.find_first_not_of(' ');
    if (start == Text::npos) return false;
    // Windows drops trailing spaces from a path, so "C:\ " is the root too.
    std::size_t end = folder.find_last_not_of(' ');
    Text f = folder.substr(start, end - start + 1);
    if (f == "\\" || f == "/") return false;
    if (f.size() >= 2 && f[1] == ':' && (f.size() == 2 || (f.size() == 3 && (f[2] == '\\' || f[2] == '/'))))
        return false;
    return true;
}

bool is_valid_custom_extension(const Text& extension)
{
    static const char forbidden[] = "\\/:*?\"<>|";
    std::size_t i = 0;
    while (i < extension.size()) {
        unsigned char c = static_cast<unsigned char>(extension[i]);
        if (is_lead_byte(c)) {
            i += 2;  // the trail byte may be 0x5C or 0x7C: it is part of a character
            continue;
        }
        if (c < 0x20 || std::strchr(forbidden, c) != nullptr) return false;
        ++i;
    }
    return true;
}

Text numbered_name(const Text& name, int k)
{
    Text suffix = " (" + to_text(k) + ")";
    int dot = find_last(name, ".");
    if (dot < 1) return name + suffix;
    return left(name, dot - 1) + suffix + right(name, length(name) - dot + 1);
}
