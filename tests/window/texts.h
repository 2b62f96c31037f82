// The program's own texts and window classes that several window tests look for.
#pragma once

// Buttons and boxes of the main window, by caption.
inline constexpr char select_all[] = "全部选中";
inline constexpr char clear_cache_button[] = "清空IE缓存文件";
inline constexpr char extract_button[] = "提取";
inline constexpr char exit_button[] = "退出";
inline constexpr char custom_box[] = "自定义文件类型：（请直接填写文件类型的后缀名即可，例如GIF）";

// Message boxes.
inline constexpr char prompt_title[] = "提示：";
inline constexpr char sorry_text[] = "Sorry!没有找到任何文件，请重新打开网页或刷新试一下．";
inline constexpr char refused_text[] = "自定义文件类型无效：后缀名中不能有 \\ / : * ? \" < > | 这些字符，请重新填写！";
inline constexpr char dots_only_text[] = "自定义文件类型无效：后缀名不能只有点和空格，请重新填写！";
inline constexpr char busy_text[] = "另一个Tessorel正在向这个文件夹提取文件，请等它提取完成后再试。";

// The result window.
inline constexpr char result_class[] = "TessorelResultWindow";
inline constexpr char list_caption[] = "列表如下：（双击可打开文件夹）";
inline constexpr char close_result_button[] = "关闭本窗口";
