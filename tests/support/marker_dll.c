/* Planted beside a copy of the program under the names of system DLLs: each
 * time a process loads it, it appends one line to dll_markers.txt in its own
 * folder, "<its file name>|<the current directory>|<process id>", so a test can
 * tell which process loaded which name, and whether before or after the
 * program made its own folder current. It exports nothing. */
#include <windows.h>

/* Kernel32 only: user32 is not used, since the DLL may stand in for one that
 * user32 loads itself. */
static char* append(char* to, const char* text)
{
    while (*text) *to++ = *text++;
    return to;
}

static char* append_number(char* to, DWORD n)
{
    char digits[16];
    int count = 0;
    do {
        digits[count++] = (char)('0' + n % 10);
        n /= 10;
    } while (n);
    while (count) *to++ = digits[--count];
    return to;
}

static void append_marker(HINSTANCE self)
{
    char path[MAX_PATH + 32], directory[MAX_PATH + 1], line[3 * MAX_PATH];
    DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    char* name = path;
    for (char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    DWORD d = GetCurrentDirectoryA(sizeof directory, directory);
    if (d == 0 || d >= sizeof directory) directory[0] = '\0';
    char* end = append(append(append(append(line, name), "|"), directory), "|");
    end = append(append_number(end, GetCurrentProcessId()), "\r\n");
    const char file_name[] = "dll_markers.txt";
    for (int i = 0; i < (int)sizeof file_name; ++i) name[i] = file_name[i];
    /* Several DLLs of several processes may write at once: appends only, and
     * one write per line. */
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, (DWORD)(end - line), &written, NULL);
    CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) append_marker(self);
    return TRUE;
}
