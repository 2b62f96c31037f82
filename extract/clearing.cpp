// Cache clearing: deletes every file of the start-up inventory.
#include "app/state.h"
#include "extract/search.h"
#include "host/files.h"
#include "host/windows.h"

void clear_cache()
{
    if (extraction_running()) return;
    const int n = size(cache_files);
    // Only what lies in the cache goes: a link found there is deleted as the
    // link where the system allows it, never through to what it points at.
    const Text within = final_path(cache_folder);
    for (int i = 1; i <= n; ++i) delete_file_within(cache_files.at(i), within);

    // Say what is left: read-only files and files in use stay.
    std::int32_t left_over = 0;
    for (int i = 1; i <= n; ++i) {
        std::uint32_t attributes = file_attributes(cache_files.at(i));
        if (attributes != 0xFFFFFFFFu && !(attributes & attribute_directory)) ++left_over;
    }
    Text text = "IE缓存文件清空完毕！";
    if (left_over > 0) text += "\n有" + to_text(left_over) + "个文件未能删除（只读或正在使用）。";
    message_box(text, 0, "信息：");
}
