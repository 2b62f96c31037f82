// File operations (see files.h).
#include "host/files.h"

#include <windows.h>

std::uint32_t file_attributes(const Text& path)
{
    return GetFileAttributesA(path.c_str());
}

bool is_folder(const Text& path)
{
    const std::uint32_t attributes = file_attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_file(const Text& path)
{
    const std::uint32_t attributes = file_attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool delete_file(const Text& path) { return DeleteFileA(path.c_str()) != FALSE; }

namespace {

struct KeepGoing {
    bool (*ask)(const void*);
    const void* context;
};

DWORD CALLBACK copy_progress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE,
                             LPVOID data)
{
    const auto* keep_going = static_cast<const KeepGoing*>(data);
    return keep_going->ask(keep_going->context) ? PROGRESS_CONTINUE : PROGRESS_CANCEL;
}

}  // namespace

CopyOutcome copy_file_new(const Text& source, const Text& target, bool (*keep_going)(const void*),
                          const void* context)
{
    KeepGoing ask{keep_going, context};
    BOOL copied = keep_going ? CopyFileExA(source.c_str(), target.c_str(), copy_progress, &ask, nullptr,
                                           COPY_FILE_FAIL_IF_EXISTS)
                             : CopyFileA(source.c_str(), target.c_str(), TRUE);
    if (copied) return CopyOutcome::copied;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return CopyOutcome::target_exists;
    // The target did not exist before (or the copy would have stopped at
    // once): whatever part of it was written is this copy's own. Wine leaves
    // it behind on a full disk.
    DeleteFileA(target.c_str());
    return CopyOutcome::failed;
}

RenameOutcome rename_new(const Text& from, const Text& to)
{
    if (MoveFileA(from.c_str(), to.c_str())) return RenameOutcome::renamed;
    DWORD error = GetLastError();
    // A folder of that name may answer "access denied" rather than "exists".
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
        GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        return RenameOutcome::target_exists;
    return RenameOutcome::failed;
}

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

bool create_directory(const Text& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }
