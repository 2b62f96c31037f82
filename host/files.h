// File operations over the Win32 "A" functions. Paths are GBK texts. Failures
// come back as false or as an outcome that says which.
#pragma once

#include <cstdint>

#include "host/text.h"

// Attributes of path, or no_attributes when it does not exist.
inline constexpr std::uint32_t no_attributes = 0xFFFFFFFFu;
std::uint32_t file_attributes(const Text& path);
// Whether path is there now as a folder (a link to one included), or as a file.
bool is_folder(const Text& path);
bool is_file(const Text& path);

bool delete_file(const Text& path);
enum class CopyOutcome { copied, target_exists, failed };
// Copies source to target, which must not exist yet: nothing already there is
// ever replaced (target_exists). keep_going(context), when given, runs as each
// piece of the file is copied (where the system reports pieces; Wine does
// not); when it returns false the copy stops. A copy that fails or is stopped
// leaves no target behind.
CopyOutcome copy_file_new(const Text& source, const Text& target, bool (*keep_going)(const void*) = nullptr,
                          const void* context = nullptr);
// The id of this program's process.
std::uint32_t current_process_id();

enum class RenameOutcome { renamed, target_exists, failed };
// Gives a file or a folder a new name, never replacing what already has that
// name. Never hand it a link: Wine renames what a link points at.
RenameOutcome rename_new(const Text& from, const Text& to);

bool create_directory(const Text& path);
