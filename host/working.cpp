// What the program shows while a run works, beside its windows' contents: the
// working-in-background pointer over its windows and, on Windows 7 and later,
// the run's progress on the taskbar button (ITaskbarList3, looked up when a
// run first needs it, and only once the shell has announced the button with
// "TaskbarButtonCreated", so XP, start-up and a system without a taskbar never
// load it).
#include <windows.h>
#include <unknwn.h>

#include "host/late_bound.h"
#include "host/window_state.h"
#include "host/windows.h"

namespace {

bool working = false;
bool taskbar_button_exists = false;

// ITaskbarList3 as far as the program uses it, in its vtable order.
struct TaskbarList3 : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HrInit() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddTab(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteTab(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE ActivateTab(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG, ULONGLONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProgressState(HWND, int) = 0;
};
constexpr GUID clsid_taskbar_list = {0x56FDF344, 0xFD6D, 0x11d0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
constexpr GUID iid_taskbar_list3 = {0xea1afb91, 0x9e28, 0x4b86, {0x90, 0xe9, 0x9e, 0x9f, 0x8a, 0x5e, 0xef, 0xaf}};
constexpr int progress_none = 0;    // TBPF_NOPROGRESS
constexpr int progress_normal = 2;  // TBPF_NORMAL

// The taskbar, asked for once (when ask is true); null where there is none.
TaskbarList3* taskbar(bool ask = true)
{
    static TaskbarList3* list = nullptr;
    static bool asked = false;
    // Until the shell has said that the button exists there is no one to
    // ask (no taskbar, or Windows before 7): asking then can wait forever.
    if (asked || !ask || !taskbar_button_exists) return list;
    asked = true;
    const auto create = com_functions().create_instance;
    if (!create) return nullptr;
    start_com_once();
    void* found = nullptr;
    if (FAILED(create(clsid_taskbar_list, nullptr, CLSCTX_INPROC_SERVER, iid_taskbar_list3, &found)) || !found)
        return nullptr;
    list = static_cast<TaskbarList3*>(found);
    if (FAILED(list->HrInit())) {
        list->Release();
        list = nullptr;
    }
    return list;
}

}  // namespace

bool working_pointer_shown() { return working; }

UINT taskbar_button_created_message()
{
    static const UINT message = RegisterWindowMessageA("TaskbarButtonCreated");
    return message;
}

void note_taskbar_button_created() { taskbar_button_exists = true; }

void show_working(const Window& window, bool on)
{
    working = on;
    // The pointer changes at once where it stands, not at the next move.
    POINT p;
    if (GetCursorPos(&p)) {
        HWND under = WindowFromPoint(p);
        if (under && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId())
            SetCursor(LoadCursorA(nullptr, on ? reinterpret_cast<LPCSTR>(IDC_APPSTARTING)
                                             : reinterpret_cast<LPCSTR>(IDC_ARROW)));
    }
    HWND hwnd = window.state()->hwnd;
    if (!hwnd) return;
    if (TaskbarList3* list = taskbar(on))
        list->SetProgressState(hwnd, on ? progress_normal : progress_none);
}

void show_progress(const Window& window, std::int32_t done, std::int32_t total)
{
    HWND hwnd = window.state()->hwnd;
    if (!hwnd || total <= 0) return;
    if (TaskbarList3* list = taskbar())
        list->SetProgressValue(hwnd, static_cast<ULONGLONG>(done), static_cast<ULONGLONG>(total));
}
