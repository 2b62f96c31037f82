// Removal that stays inside one folder (see removal.h).
#include "host/removal.h"

#include <windows.h>

#include <vector>

#include "host/files.h"
#include "host/handles.h"
#include "host/late_bound.h"
#include "host/listing.h"
#include "host/paths.h"
#include "host/system_paths.h"

namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// NtCreateFile's options and the classes this file asks for.
constexpr ULONG obj_case_insensitive = 0x40;
constexpr ULONG file_open = 1;
constexpr ULONG file_directory_file = 0x1, file_synchronous_io_nonalert = 0x20, file_non_directory_file = 0x40,
                file_open_for_backup_intent = 0x4000, file_open_reparse_point = 0x200000;
constexpr int object_name_information = 1;
constexpr int file_disposition_information = 13;

FolderIdentity identity_of(HANDLE h)
{
    FolderIdentity identity;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(h, &information) || !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return identity;
    identity.known = true;
    identity.volume = information.dwVolumeSerialNumber;
    identity.index = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.final_path = final_path_of(h);
    return identity;
}

// Opened as a path is opened for its files: through every link on the way.
HANDLE open_folder(const Text& path, DWORD access)
{
    HANDLE h = CreateFileA(path.c_str(), access, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// The name of what h leads to as the object manager gives it
// ("\Device\HarddiskVolume2\..." on Windows, "\??\C:\..." under Wine): one
// call, where the final path takes several. Empty when it cannot be read.
std::wstring object_name(HANDLE h)
{
    struct Name {
        NtUnicodeString name;
        wchar_t characters[MAX_PATH + 64];
    } fixed;
    ULONG needed = 0;
    LONG status = system_functions().query_object(h, object_name_information, &fixed, sizeof fixed, &needed);
    if (status >= 0) return std::wstring(fixed.name.buffer, fixed.name.length / sizeof(wchar_t));
    if (needed <= sizeof fixed) return std::wstring();
    std::vector<unsigned char> grown(needed);
    if (system_functions().query_object(h, object_name_information, grown.data(), needed, &needed) < 0)
        return std::wstring();
    const auto* name = reinterpret_cast<const NtUnicodeString*>(grown.data());
    return std::wstring(name->buffer, name->length / sizeof(wchar_t));
}

}  // namespace

FolderIdentity folder_identity(const Text& path)
{
    FileHandle h(open_folder(path, FILE_READ_ATTRIBUTES));
    return h ? identity_of(h.get()) : FolderIdentity();
}

bool same_folder(const FolderIdentity& a, const FolderIdentity& b)
{
    if (!a.known || !b.known || a.volume != b.volume || a.index != b.index) return false;
    return a.final_path.empty() || b.final_path.empty() ||
           path_relation(a.final_path, b.final_path) == PathRelation::same;
}

struct RemovalWithin::Handles {
    // The folder's object name with a final backslash: what every name inside begins with.
    std::wstring inside;
    // The folder that holds the entries asked for last, and a handle on it.
    Text parent;
    FileHandle parent_handle;
};

RemovalWithin::RemovalWithin(const Text& folder)
{
    FileHandle h(open_folder(folder, FILE_READ_ATTRIBUTES));
    if (!h) return;
    identity_ = identity_of(h.get());
    if (!system_functions().removal_within()) return;
    std::wstring name = object_name(h.get());
    if (name.empty()) return;
    if (name.back() != L'\\') name += L'\\';
    handles_.reset(new Handles);
    handles_->inside = std::move(name);
}

RemovalWithin::~RemovalWithin() = default;

DeleteOutcome RemovalWithin::remove(const Text& path, bool folder)
{
    if (!handles_) {
        const BOOL removed = folder ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
        return removed ? DeleteOutcome::deleted : DeleteOutcome::failed;
    }
    const SystemFunctions& nt = system_functions();
    const int cut = find_last(path, "\\");
    if (cut < 2) return DeleteOutcome::failed;
    const Text parent = left(path, cut - 1);
    if (!handles_->parent_handle || parent != handles_->parent) {
        // The handle held goes first: it may be on the folder to remove now.
        handles_->parent_handle.reset();
        handles_->parent = parent;
        handles_->parent_handle.reset(open_folder(parent, FILE_TRAVERSE | SYNCHRONIZE));
        if (!handles_->parent_handle) return DeleteOutcome::failed;
    }
    // The listed name as it is: relative to a folder handle no Win32 rule
    // trims a final dot or space or takes "con" for a device.
    wchar_t leaf[MAX_PATH];
    const Text leaf_text = right(path, length(path) - cut);
    const int units = MultiByteToWideChar(CP_ACP, 0, leaf_text.data(), length(leaf_text), leaf, MAX_PATH);
    if (units <= 0) return DeleteOutcome::failed;
    NtUnicodeString name{static_cast<USHORT>(units * sizeof(wchar_t)), static_cast<USHORT>(units * sizeof(wchar_t)),
                         leaf};
    NtObjectAttributes attributes{sizeof attributes, handles_->parent_handle.get(), &name, obj_case_insensitive,
                                  nullptr, nullptr};
    NtIoStatus io{};
    HANDLE opened = nullptr;
    const ULONG kind = folder ? file_directory_file | file_open_for_backup_intent : file_non_directory_file;
    if (nt.create_file(&opened, DELETE | SYNCHRONIZE, &attributes, &io, nullptr, 0, share_all, file_open,
                       kind | file_open_reparse_point | file_synchronous_io_nonalert, nullptr, 0) < 0)
        return DeleteOutcome::failed;
    FileHandle h(opened);
    const std::wstring leads_to = object_name(h.get());
    const int prefix = static_cast<int>(handles_->inside.size());
    if (static_cast<int>(leads_to.size()) <= prefix ||
        nt.compare_ordinal(leads_to.c_str(), prefix, handles_->inside.c_str(), prefix, TRUE) != CSTR_EQUAL)
        return DeleteOutcome::outside;
    BOOLEAN delete_it = TRUE;  // FILE_DISPOSITION_INFORMATION
    return nt.set_information_file(h.get(), &io, &delete_it, sizeof delete_it, file_disposition_information) >= 0
               ? DeleteOutcome::deleted
               : DeleteOutcome::failed;
}

namespace {

// False when between asked to stop.
bool empty_directory(const Text& folder, RemovalWithin& inside, bool (*between)(const void*), const void* context)
{
    for (const ListedEntry& entry : folder_entries(folder)) {
        if (entry.name[0] == '.') continue;
        const Text path = folder + "\\" + entry.name;
        if (entry.attributes & attribute_directory) {
            // A link to a folder is removed as the link, never emptied through it.
            if (!(entry.attributes & attribute_reparse_point) && !empty_directory(path, inside, between, context))
                return false;
            inside.remove_folder(path);
        } else {
            inside.delete_file(path);
        }
        if (between && !between(context)) return false;
    }
    return true;
}

// The folder that holds path: what comes before its last real backslash.
Text parent_of(const Text& path)
{
    int cut = find_last(path, "\\");
    return cut > 1 ? left(path, cut - 1) : Text();
}

}  // namespace

bool delete_directory(const Text& path, bool (*between)(const void*), const void* context)
{
    std::size_t start = path.find_first_not_of(' ');
    if (start == Text::npos) return false;
    Text folder = path.substr(start);
    // A drive root is never emptied; Windows takes "/" for a backslash too.
    if (is_drive_root(folder)) return false;
    const std::uint32_t attributes = file_attributes(folder);
    if (attributes == no_attributes || !(attributes & attribute_directory)) return false;
    // Through a link only the link goes: what it points at is not ours.
    if (!(attributes & attribute_reparse_point)) {
        RemovalWithin inside(folder);
        if (!empty_directory(folder, inside, between, context)) return false;
    }
    const Text full = full_path(folder);
    RemovalWithin holder(parent_of(full));
    return holder.remove_folder(full) == DeleteOutcome::deleted;
}
