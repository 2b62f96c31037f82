// Every text the program shows, in one place: window titles, captions and the
// messages of its runs. The window tests include this header too, so a text
// changed here is the text they expect.
#pragma once

#include "host/text.h"

// --- The main window --------------------------------------------------------

inline constexpr char main_class[] = "TessorelMainWindow";
inline constexpr char main_title[] = "Tessorel V1.2(WindowsXP版)   --技术支持：github.com/tessorel/tessorel";
inline constexpr char logo_page_address[] = "https://github.com/tessorel/tessorel";

inline constexpr char steps_caption[] = "操作步骤";
inline constexpr char steps_text[] = "1、清空IE缓存\u3000    2、打开或刷新要提取的网页\u3000     3、提取";
inline constexpr char video_group[] = "视频动画文件";
inline constexpr char audio_group[] = "音频文件";
inline constexpr char picture_group[] = "图片文件";
inline constexpr char custom_box[] = "自定义文件类型：（请直接填写文件类型的后缀名即可，例如GIF）";

// Buttons, by caption.
inline constexpr char select_all[] = "全部选中";
inline constexpr char clear_all[] = "全部取消";
inline constexpr char clear_cache_button[] = "清空IE缓存文件";
inline constexpr char extract_button[] = "提取";
inline constexpr char exit_button[] = "退出";

// --- The result window ------------------------------------------------------

inline constexpr char result_class[] = "TessorelResultWindow";
inline constexpr char result_title[] = "提取完成！";
inline constexpr char list_caption[] = "列表如下：（双击可打开文件夹）";
inline constexpr char close_result_button[] = "关闭本窗口";

// A row of the result window: "FLV-文件 3 个". The part before the last "-"
// is the extension (which may hold a "-" itself).
inline Text result_row(const Text& extension, std::int32_t count)
{
    return extension + "-文件 " + to_text(count) + " 个";
}

// --- Message boxes --------------------------------------------------------------

inline constexpr char prompt_title[] = "提示：";
inline constexpr char information_title[] = "信息：";
inline constexpr char sorry_text[] = "Sorry!没有找到任何文件，请重新打开网页或刷新试一下．";
inline constexpr char nothing_chosen_text[] = "您还没有选择任何文件类型！\u3000请重新选择！";
inline constexpr char refused_text[] = "自定义文件类型无效：后缀名中不能有 \\ / : * ? \" < > | 这些字符，请重新填写！";
inline constexpr char dots_only_text[] = "自定义文件类型无效：后缀名不能只有点和空格，请重新填写！";
inline constexpr char busy_text[] = "另一个Tessorel正在向这个文件夹提取文件，请等它提取完成后再试。";
inline constexpr char cleared_text[] = "IE缓存文件清空完毕！";

inline Text failed_copies_text(std::int32_t n)
{
    return "注意：有" + to_text(n) + "个文件未能复制（文件正在使用、无法读取或无法建立文件夹）。";
}

// Files of an old type folder that could not be removed when it was replaced:
// where they are now (a folder set aside beside the program, or the type
// folder itself, beside the new copies).
inline Text old_files_left_text(std::int32_t n, const Text& where)
{
    return "注意：旧的类型文件夹中有" + to_text(n) + "个文件未能删除（只读或正在使用），仍在文件夹“" + where + "”中。";
}

// Added to cleared_text when files of the start-up list are still there, or
// now lead outside the cache folder that was listed.
inline Text left_over_text(std::int32_t n)
{
    return "\n有" + to_text(n) + "个文件未能删除（只读、正在使用或已不在缓存文件夹中）。";
}
