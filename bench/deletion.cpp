// Times ways of deleting one file that is known to lie inside a folder, on
// files laid out as an IE cache lays them out (folders of a few hundred files,
// a deep path): the plain DeleteFileA beside the link-safe variants the
// program could use (* marks the one it uses). Prints milliseconds per file,
// the median and range over the rounds; asserts nothing.
//   deletion.exe FOLDER [FILES_PER_OPTION] [ROUNDS]
// FOLDER must be an empty scratch folder; everything made there is deleted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "host/late_bound.h"
#include "host/removal.h"

namespace {

// Every open here shares reading, writing and deleting, so a file that another handle holds open
// does not make the open fail.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// These three values are passed as information classes and open options to the system functions
// reached through system_functions(); they are used only as the names give them.
constexpr int object_name_information = 1;
constexpr int file_disposition_information = 13;
constexpr ULONG open_reparse_point = 0x00200000, non_directory = 0x00000040, synchronous = 0x00000020;

// The counter frequency is read on the first call and kept in the static; only the differences
// between two calls are used, as per-file timings.
double now_ms()
{
    static LARGE_INTEGER f;
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The handle's name as the object manager gives it, into buffer; its length
// in characters, or -1.
int object_name(HANDLE h, wchar_t* buffer, ULONG bytes)
{
    // The buffer starts with an NtUnicodeString header whose length counts bytes, so halving it
    // gives characters; a negative status gives -1.
    ULONG needed = 0;
    if (system_functions().query_object(h, object_name_information, buffer, bytes, &needed) < 0) return -1;
    const auto* name = reinterpret_cast<const NtUnicodeString*>(buffer);
    return name->length / 2;
}

// Set once in main before any round, then read by inside for every file.
std::wstring cache_name;  // the folder's object name, with a final backslash

// A handle passes only when its object name is strictly longer than cache_name and its first k
// characters match it, so the cache folder itself never counts as inside it.
bool inside(HANDLE h)
{
    alignas(8) wchar_t buffer[600];
    if (object_name(h, buffer, sizeof buffer) < 0) return false;
    const auto* name = reinterpret_cast<const NtUnicodeString*>(buffer);
    const int n = name->length / 2, k = static_cast<int>(cache_name.size());
    return n > k && system_functions().compare_ordinal(name->buffer, k, cache_name.c_str(), k, TRUE) == CSTR_EQUAL;
}

// Sets the handle's delete disposition; the file goes when the handle closes, which delete_through
// does right after.
bool dispose(HANDLE h)
{
    BOOLEAN yes = TRUE;
    NtIoStatus io{};
    return system_functions().set_information_file(h, &io, &yes, sizeof yes, file_disposition_information) >= 0;
}

// Each remove gets the file in every form an option might need (folder path, open folder handle,
// narrow leaf, wide leaf) and returns true when the file was deleted.
struct Option {
    const char* name;
    bool (*remove)(const std::string& folder, HANDLE folder_handle, const std::string& leaf, const std::wstring& wleaf);
};

// Opens with DELETE access only, and opens a reparse point itself rather than what it points to;
// failure comes back as null so delete_through's null test covers it.
HANDLE open_by_path(const std::string& folder, const std::string& leaf)
{
    HANDLE h = CreateFileA((folder + "\\" + leaf).c_str(), DELETE, share_all, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// The name is resolved relative to the open folder handle; both lengths count bytes and leave out
// the terminating null.
HANDLE open_relative(HANDLE folder, const std::wstring& leaf)
{
    NtUnicodeString name{static_cast<USHORT>(leaf.size() * 2), static_cast<USHORT>(leaf.size() * 2),
                         const_cast<PWSTR>(leaf.c_str())};
    NtObjectAttributes attributes{sizeof(NtObjectAttributes), folder, &name, 0x40 /* OBJ_CASE_INSENSITIVE */, nullptr,
                                  nullptr};
    NtIoStatus io{};
    HANDLE h = nullptr;
    // Asking for SYNCHRONIZE goes with the synchronous option, and the non-directory option makes
    // a folder of the same name fail to open.
    LONG status = system_functions().create_file(&h, DELETE | SYNCHRONIZE, &attributes, &io, nullptr, 0, share_all,
                                                 1 /* FILE_OPEN */, open_reparse_point | non_directory | synchronous,
                                                 nullptr, 0);
    return status < 0 ? nullptr : h;
}

// Only checks that a final path can be produced for the handle; where that path leads is not
// compared.
bool has_final_path(HANDLE h)
{
    std::vector<char> buffer(MAX_PATH + 1);
    return system_functions().final_path_of_handle(h, buffer.data(), static_cast<DWORD>(buffer.size()), 0) > 0;
}

// Deletes through h (null when it could not be opened) once check, if any,
// allows it, and closes h.
bool delete_through(HANDLE h, bool (*check)(HANDLE))
{
    if (!h) return false;
    // The check runs before the disposition is set, so a failed check leaves the file in place and
    // counts as not deleted; the handle is closed either way.
    const bool ok = (!check || check(h)) && dispose(h);
    CloseHandle(h);
    return ok;
}

// The program's own deletion, on the cache folder of this round.
RemovalWithin* program_removal = nullptr;

// The order here fixes each option's slot in times and the order of the printed results; the
// lambdas capture nothing, so they convert to the plain function pointer in Option.
const Option options[] = {
    {"DeleteFileA",
     [](const std::string& folder, HANDLE, const std::string& leaf, const std::wstring&) {
         return DeleteFileA((folder + "\\" + leaf).c_str()) != FALSE;
     }},
    {"open, final path, disposition, close",
     [](const std::string& folder, HANDLE, const std::string& leaf, const std::wstring&) {
         return delete_through(open_by_path(folder, leaf), has_final_path);
     }},
    {"open, object name, disposition, close",
     [](const std::string& folder, HANDLE, const std::string& leaf, const std::wstring&) {
         return delete_through(open_by_path(folder, leaf), inside);
     }},
    {"relative open, object name, disposition, close (RemovalWithin) *",
     [](const std::string& folder, HANDLE, const std::string& leaf, const std::wstring&) {
         // Uses the RemovalWithin that the timing loop makes for each option and round, so
         // program_removal is set before this is called.
         return program_removal->delete_file(folder + "\\" + leaf) == DeleteOutcome::deleted;
     }},
    {"open, disposition, close (no check)",
     [](const std::string& folder, HANDLE, const std::string& leaf, const std::wstring&) {
         return delete_through(open_by_path(folder, leaf), nullptr);
     }},
    {"relative open, disposition, close (no check)",
     [](const std::string&, HANDLE folder, const std::string&, const std::wstring& wleaf) {
         return delete_through(open_relative(folder, wleaf), nullptr);
     }},
};

// One byte becomes at most one wide character, so size plus one leaves room for the null; n counts
// that null, hence n - 1, and a failed conversion gives an empty string.
std::wstring wide(const std::string& s)
{
    std::wstring w(s.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], static_cast<int>(w.size()));
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: deletion FOLDER [FILES_PER_OPTION] [ROUNDS]\n");
        return 2;
    }
    const std::string root = argv[1];
    const int files = argc > 2 ? std::atoi(argv[2]) : 3000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    // Without these functions the checked options could not run, so the program stops with 1
    // before making anything.
    if (!system_functions().removal_within()) {
        std::fprintf(stderr, "this system lacks the functions the link-safe deletions need\n");
        return 1;
    }
    // A cache-like depth: root\Content.IE5\XXXXXXXX\name[1].jpg
    const std::string cache = root + "\\Temporary Internet Files\\Content.IE5";
    CreateDirectoryA((root + "\\Temporary Internet Files").c_str(), nullptr);
    CreateDirectoryA(cache.c_str(), nullptr);
    // Backup semantics lets the folder be opened as a handle; it serves only to learn the folder's
    // object name.
    HANDLE cache_handle = CreateFileA(cache.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    alignas(8) wchar_t buffer[600];
    if (object_name(cache_handle, buffer, sizeof buffer) < 0) return 1;
    const auto* name = reinterpret_cast<const NtUnicodeString*>(buffer);
    cache_name.assign(name->buffer, name->length / 2);
    // The final backslash keeps a sibling whose name merely begins the same way, such as
    // Content.IE5X, from counting as inside.
    cache_name += L'\\';
    std::printf("%d files an option, %d rounds; the cache's object name: %ls\n", files, rounds, cache_name.c_str());

    // With the default 3000 files this makes six folders of 500 for each option in each round.
    const int per_folder = 500;
    std::vector<std::vector<double>> times(sizeof options / sizeof options[0]);
    for (int round = 0; round < rounds; ++round) {
        int which = 0;
        for (const Option& option : options) {
            // Make the files: folders of per_folder 4 KiB files.
            struct Folder {
                std::string path;
                HANDLE handle;
                std::vector<std::string> leaves;
            };
            std::vector<Folder> folders;
            std::string data(4096, 'x');
            for (int i = 0; i < files; ++i) {
                if (i % per_folder == 0) {
                    char folder_name[16];
                    // Eight hex digits from round * 1000 + which * 100 + folder index; round 1,
                    // option 2, file 1200 gives 1202, so "000004B2".
                    std::snprintf(folder_name, sizeof folder_name, "%08X", round * 1000 + which * 100 + i / per_folder);
                    folders.push_back({cache + "\\" + folder_name, nullptr, {}});
                    CreateDirectoryA(folders.back().path.c_str(), nullptr);
                }
                char leaf[64];
                // File 1200 becomes "picture_004b0[1].jpg", the index in five hex digits.
                std::snprintf(leaf, sizeof leaf, "picture_%05x[1].jpg", i);
                HANDLE h = CreateFileA((folders.back().path + "\\" + leaf).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, 0, nullptr);
                DWORD written;
                WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
                CloseHandle(h);
                folders.back().leaves.push_back(leaf);
            }
            int failed = 0;
            // The timing leaves out making the files but includes building the RemovalWithin and
            // opening each folder's handle, for every option alike.
            const double start = now_ms();
            RemovalWithin removal(cache);  // once a clearing, as the program does
            program_removal = &removal;
            for (Folder& folder : folders) {
                // Every option gets this handle, even those that ignore it, so each option's time
                // carries the same opening cost.
                folder.handle = CreateFileA(folder.path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                            share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
                for (const std::string& leaf : folder.leaves)
                    if (!option.remove(folder.path, folder.handle, leaf, wide(leaf))) ++failed;
                CloseHandle(folder.handle);
            }
            // One entry per round: the round's milliseconds divided by the number of files.
            times[which].push_back((now_ms() - start) / files);
            // Removes whatever an option left; DeleteFileA on a file already gone simply fails.
            for (Folder& folder : folders) {
                for (const std::string& leaf : folder.leaves) DeleteFileA((folder.path + "\\" + leaf).c_str());
                RemoveDirectoryA(folder.path.c_str());
            }
            if (failed) std::printf("  %s: %d not deleted\n", option.name, failed);
            ++which;
        }
    }
    for (size_t i = 0; i < times.size(); ++i) {
        std::printf("%-66s", options[i].name);
        std::vector<double> sorted = times[i];
        std::sort(sorted.begin(), sorted.end());
        // sorted.size() / 2 is the middle entry for an odd count of rounds (index 1 of 3) and the
        // upper of the two middle ones for an even count.
        std::printf(" median %.3f (%.3f-%.3f) ms a file\n", sorted[sorted.size() / 2], sorted.front(), sorted.back());
    }
    CloseHandle(cache_handle);
    RemoveDirectoryA(cache.c_str());
    RemoveDirectoryA((root + "\\Temporary Internet Files").c_str());
    return 0;
}
