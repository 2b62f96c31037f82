// The program's load configuration, which the PE header points at (set after
// the link by cmake/point_load_config.py). Windows 10 1607 and later read
// DependentLoadFlags from it and then look for the DLLs the program imports in
// the system folder only, never beside it.
#include <windows.h>

#include <cstddef>

namespace {

// Windows names the 16 bits after CSDVersion DependentLoadFlags; these headers
// still call them Reserved1.
constexpr WORD dependent_load_flags = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

// Claims the fields up to DependentLoadFlags only: no SafeSEH table (XP would
// check the handlers against an empty one) and nothing of later Windows.
constexpr DWORD claimed_size = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) + sizeof(WORD);
#ifdef _WIN64
static_assert(claimed_size == 80, "the 64-bit layout up to DependentLoadFlags");
#else
static_assert(claimed_size == 56, "the 32-bit layout up to DependentLoadFlags");
#endif
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, EditList) == claimed_size, "nothing after it is claimed");

constexpr IMAGE_LOAD_CONFIG_DIRECTORY make_load_config()
{
    IMAGE_LOAD_CONFIG_DIRECTORY config{};
    config.Size = claimed_size;
    config.Reserved1 = dependent_load_flags;
    return config;
}

}  // namespace

// Found by this name in the linker's map (i686 adds its leading underscore).
extern "C" __attribute__((used)) constexpr IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = make_load_config();
