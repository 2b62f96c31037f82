// Name and path decisions shared by the inventory and the extraction.
#include "extract/names.h"

#include <cstring>

namespace {

// Position of the first backslash at or after from that starts a character; a
// 0x5C trail byte (運 is DF 5C) belongs to its character and is no separator.
std::size_t find_separator(const Text& f, std::size_t from)
{
    for (std::size_t i = 0; i < f.size(); i += is_lead_byte(static_cast<unsigned char>(f[i])) ? 2 : 1)
        if (i >= from && f[i] == '\\') return i;
    return Text::npos;
}

}  // namespace

bool is_usable_cache_folder(const Text& folder)
{
    std::size_t start = folder.find_first_not_of(' ');
    if (start == Text::npos) return false;
    // Windows drops trailing spaces from a path, so "C:\ " is the root too.
    std::size_t end = folder.find_last_not_of(' ');
    Text f = folder.substr(start, end - start + 1);
    for (char& c : f)
        if (c == '/') c = '\\';
    // A device prefix ("\\?\", "\\.\") names the same places without it.
    if (f.compare(0, 4, "\\\\?\\") == 0 || f.compare(0, 4, "\\\\.\\") == 0) f.erase(0, 4);
    // Final separators name the same folder ("C:\\" is still the root).
    while (f.size() > 2 && ends_with_backslash(f)) f.pop_back();
    if (f.empty() || f == "\\" || f == "\\\\") return false;
    // "C:" and "C:\" name a whole drive.
    if (f[0] != '\\' && f.size() >= 2 && f[1] == ':' && (f.size() == 2 || f == f.substr(0, 2) + "\\")) return false;
    // "\\server\share" is the root of a network drive.
    if (f.compare(0, 2, "\\\\") == 0) {
        std::size_t server_end = find_separator(f, 2);
        if (server_end == Text::npos) return false;
        if (find_separator(f, server_end + 1) == Text::npos) return false;
        return true;
    }
    // Anything else must name its drive and start from its root: a relative
    // text (cache, C:cache, \cache) would name a place in the program's own
    // folder or drive, never the browser's cache.
    const unsigned char drive = static_cast<unsigned char>(f[0]);
    return f.size() > 3 && ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) && f[1] == ':' &&
           f[2] == '\\';
}

namespace {

// Code page 936 as Windows converts it: 0x80 and 0xFF stand alone, unlike in is_lead_byte().
bool is_gbk_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool is_trail_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

bool is_valid_custom_extension(const Text& extension)
{
    static const char forbidden[] = "\\/:*?\"<>|";
    std::size_t i = 0;
    while (i < extension.size()) {
        unsigned char c = static_cast<unsigned char>(extension[i]);
        if (is_gbk_lead_byte(c)) {
            // A real trail byte (0x40 to 0xFE, not 0x7F) may be 0x5C or 0x7C: it
            // is part of the character. Any other byte after a lead byte is no
            // trail byte: Windows converts it on its own, so it is checked too.
            if (i + 1 < extension.size() && is_trail_byte(static_cast<unsigned char>(extension[i + 1]))) i += 2;
            else ++i;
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

Text bare_name(const Text& path)
{
    // Without a backslash find_last gives -1, and right() of length + 1 bytes is the whole path.
    return right(path, length(path) - find_last(path, "\\"));
}

Text type_folder_name(const Text& extension)
{
    // 文件 in GBK, written as bytes so that the text does not depend on the
    // compiler's execution character set (clang has no GBK one).
    return extension + "\xCE\xC4\xBC\xFE";
}
