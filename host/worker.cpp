// A run's worker thread, its stop flag and its messages (see worker.h).
#include "host/worker.h"

#include <windows.h>

namespace {

// The private message that carries a worker's word.
constexpr UINT message_from_worker = WM_APP + 2;
HWND receiver = nullptr;
RunMessageHandler handler = nullptr;

LRESULT CALLBACK receiver_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == message_from_worker && handler) {
        // The kind in the low byte of wParam, the value above it; the payload in lParam.
        handler(static_cast<int>(wp & 0xFF), static_cast<std::intptr_t>(wp) >> 8, reinterpret_cast<void*>(lp));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wp, lp);
}

struct Start {
    void (*routine)(void*);
    void* data;
};

DWORD WINAPI thread_start(LPVOID parameter)
{
    Start start = *static_cast<Start*>(parameter);
    delete static_cast<Start*>(parameter);
    start.routine(start.data);
    return 0;
}

}  // namespace

void StopFlag::set() { InterlockedExchange(const_cast<long*>(&value_), 1); }

bool StopFlag::is_set() const { return InterlockedCompareExchange(const_cast<long*>(&value_), 0, 0) != 0; }

bool Worker::start(void (*routine)(void*), void* data)
{
    join();
    auto* start = new Start{routine, data};
    HANDLE thread = CreateThread(nullptr, 0, thread_start, start, 0, nullptr);
    if (!thread) {
        delete start;
        return false;
    }
    thread_ = thread;
    return true;
}

void Worker::join()
{
    if (!thread_) return;
    WaitForSingleObject(static_cast<HANDLE>(thread_), INFINITE);
    CloseHandle(static_cast<HANDLE>(thread_));
    thread_ = nullptr;
}

bool set_run_message_handler(RunMessageHandler routine)
{
    handler = routine;
    if (receiver) return true;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = receiver_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "TessorelRunMessages";
    if (!RegisterClassA(&wc)) return false;
    receiver = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    return receiver != nullptr;
}

bool post_run_message(int kind, std::intptr_t value, void* payload)
{
    // The kind in the low byte of wParam, the value above it.
    const WPARAM packed = static_cast<WPARAM>((static_cast<std::uintptr_t>(value) << 8) | (kind & 0xFF));
    return receiver && PostMessageA(receiver, message_from_worker, packed, reinterpret_cast<LPARAM>(payload));
}

std::uint32_t milliseconds_now() { return GetTickCount(); }
