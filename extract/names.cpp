// Name and path decisions shared by the inventory and the extraction.
#include "extract/names.h"

#include <cstring>

#include "host/paths.h"

namespace {

// Position of the first backslash at or after from that starts a character; a
// 0x5C trail byte (運 is DF 5C) belongs to its character and is no separator.
std::size_t find_separator(const Text& f, std::size_t from)
{
    for (std::size_t i = 0; i < f.size(); i += code_page_character_length(f, i))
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
    if (is_drive_root(f)) return false;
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

bool is_valid_custom_extension(const Text& extension)
{
    static const char forbidden[] = "\\/:*?\"<>|";
    // A real trail byte may be 0x5C or 0x7C: it is part of its character. A
    // byte after a lead byte that is no trail byte is converted on its own by
    // Windows, so it is checked like any other.
    for (std::size_t i = 0; i < extension.size(); i += code_page_character_length(extension, i)) {
        if (code_page_character_length(extension, i) == 2) continue;
        const unsigned char c = static_cast<unsigned char>(extension[i]);
        if (c < 0x20 || std::strchr(forbidden, c) != nullptr) return false;
    }
    return true;
}

bool names_an_extension(const Text& extension)
{
    return extension.empty() || extension.find_first_not_of(". ") != Text::npos;
}

namespace {

// The name as path parsing leaves it: final dots and spaces dropped (neither
// can be a trail byte, so they are cut byte by byte).
Text without_final_dots_and_spaces(const Text& name)
{
    std::size_t end = name.find_last_not_of(". ");
    return end == Text::npos ? Text() : name.substr(0, end + 1);
}

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool has_extension(const Text& name, const Text& extension)
{
    const Text n = without_final_dots_and_spaces(name);
    if (n.empty()) return false;
    // "." is never a trail byte: any "." byte is a dot.
    if (extension.empty()) return n.find('.') == Text::npos;
    const std::size_t suffix = extension.size() + 1;
    if (n.size() < suffix) return false;
    const std::size_t at = n.size() - suffix;
    // The dot must start a character of the name; from there the bytes are
    // read alike in both, and only single-byte letters differ in case.
    std::size_t i = 0;
    while (i < at) i += code_page_character_length(n, i);
    if (i != at || n[at] != '.') return false;
    for (std::size_t k = at + 1, e = 0; k < n.size(); ++e) {
        const std::size_t length = code_page_character_length(n, k);
        if (length == 2) {
            if (n.compare(k, 2, extension, e, 2) != 0) return false;
            ++e;
        } else if (folded(n[k]) != folded(extension[e])) {
            return false;
        }
        k += length;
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

bool is_clear_of_guarded_folders(const Text& cache, const std::vector<Text>& guarded, const Text& internet_cache)
{
    if (path_relation(cache, internet_cache) == PathRelation::same) return true;
    for (const Text& folder : guarded) {
        const PathRelation r = path_relation(cache, folder);
        if (r == PathRelation::same || r == PathRelation::holds) return false;
    }
    return true;
}
