// Registry values (see registry.h).
#include "host/registry.h"

#include <windows.h>

#include <vector>

#include "host/handles.h"

// Maps each of the four roots to its predefined handle; any other value gives null, which
// read_registry_text turns into empty text.
static HKEY root_key(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::classes_root: return HKEY_CLASSES_ROOT;
    case RegistryRoot::local_machine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::current_user: return HKEY_CURRENT_USER;
    case RegistryRoot::users: return HKEY_USERS;
    }
    return nullptr;
}

static Text expand_environment(const Text& text)
{
    // The first call, with no buffer, returns the size in characters with the NUL; the second
    // fills a buffer one larger, and a result of zero or past that buffer gives empty text.
    DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0) return Text();
    std::vector<char> out(needed + 1);
    DWORD got = ExpandEnvironmentStringsA(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (got == 0 || got > out.size()) return Text();
    out.back() = '\0';
    return Text(out.data());
}

Text read_registry_text(RegistryRoot root, const Text& path)
{
    HKEY base = root_key(root);
    // find_last counts from 1 and skips GBK trail bytes, so "Soft\Val" gives cut 5, key "Soft" and
    // value "Val"; with no backslash cut is -1 and nothing is read.
    int cut = find_last(path, "\\");
    if (base == nullptr || cut < 1) return Text();
    Text key_name = left(path, cut - 1);
    Text value_name = right(path, length(path) - cut);

    HKEY opened = nullptr;
    if (RegOpenKeyExA(base, key_name.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return Text();
    Key key(opened);

    // Asks only for the type and the size in bytes, so the data buffer can be sized before
    // anything is read.
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key.get(), value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Text();
    if (type != REG_SZ && type != REG_EXPAND_SZ) return Text();
    // The stored value need not end in a NUL: read it and stop at the first NUL ourselves.
    std::vector<char> data(size + 1);
    LONG status;
    // The value may grow or change type between calls: ERROR_MORE_DATA puts the new size in got
    // and the buffer grows to got plus one for the NUL, and the type is checked again; four tries
    // in a row without a fit give empty text.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD got = static_cast<DWORD>(data.size() - 1);
        status = RegQueryValueExA(key.get(), value_name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            data.assign(got + 1, '\0');
            continue;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return Text();
        data[got] = '\0';
        Text value(data.data());
        return type == REG_EXPAND_SZ ? expand_environment(value) : value;
    }
    return Text();
}
