// Removal that stays inside one folder. Each file or folder is opened without
// following a final link (where the system allows that; Wine follows a link to
// a file even then), asked where it leads, and deleted through that handle
// only when it leads inside the folder. Nothing outside is ever deleted,
// whatever was put on the way since the folder was listed.
#pragma once

#include <cstdint>
#include <memory>

#include "host/text.h"

// Which folder a path names now, as the system tells folders apart: where it
// leads (its final path; empty where the system cannot say) and its volume
// and file index. Not known where the folder cannot be opened.
struct FolderIdentity {
    bool known = false;
    Text final_path;
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
};
FolderIdentity folder_identity(const Text& path);
// Whether two identities name the same folder: the same volume and index and,
// where both are known, the same final path (a folder moved away and another
// put in its place, or a link put there, is not the same).
bool same_folder(const FolderIdentity& a, const FolderIdentity& b);

enum class DeleteOutcome { deleted, outside, failed };

// Deletes files and empty folders inside one folder. The folder is opened once,
// through every link on its way as a path is opened for its files; each entry
// is then opened relative to a handle on the folder that holds it, kept while
// the entries asked for share that folder (a cache's listing keeps each
// folder's files together).
class RemovalWithin {
public:
    explicit RemovalWithin(const Text& folder);
    ~RemovalWithin();
    RemovalWithin(const RemovalWithin&) = delete;
    RemovalWithin& operator=(const RemovalWithin&) = delete;

    // Which folder it was when it was opened.
    const FolderIdentity& identity() const { return identity_; }

    // The file at path (never a folder), or the empty folder at path (never a
    // file): deleted where it lies inside the folder, a link as the link; left
    // where it leads outside. Where the system cannot tell where a handle
    // leads (Windows XP), or the folder could not be opened, this is
    // DeleteFileA or RemoveDirectoryA (Windows itself never deletes through a
    // link).
    DeleteOutcome delete_file(const Text& path) { return remove(path, false); }
    DeleteOutcome remove_folder(const Text& path) { return remove(path, true); }

private:
    DeleteOutcome remove(const Text& path, bool folder);
    struct Handles;
    std::unique_ptr<Handles> handles_;
    FolderIdentity identity_;
};

// Removes the folder with its contents (entries whose name begins with "."
// are left, and so is the folder then). Refuses an empty path and a drive root.
// A link, in the folder's place or inside it, is removed as a link or left,
// never emptied: nothing outside the folder is touched. between(context),
// when given, runs after each entry removed or tried; when it returns false
// the removal stops there (and the folder stays).
bool delete_directory(const Text& path, bool (*between)(const void*) = nullptr, const void* context = nullptr);
