// The program's life around its windows: start-up, the message loop, the
// nested pump that keeps the windows answering during a long run, and the
// program's end with its one clean-up routine.
#include <windows.h>

#include "host/files.h"
#include "host/window_state.h"

namespace {

DWORD last_answered = 0;  // when process_pending_messages last ran (GetTickCount)
// How long a long run may go without handling what is waiting.
constexpr DWORD answer_interval_ms = 20;

bool end_pending = false;
int end_code = 0;

Handler cleanup_routine = nullptr;
bool cleanup_done = false;

// Handles what is waiting once the interval has passed since messages were last handled.
void answer_now_and_then()
{
    if (GetTickCount() - last_answered < answer_interval_ms) return;
    process_pending_messages();
}

}  // namespace

void host_startup()
{
    // COM is started only when the shell is first asked to open something:
    // the logo decodes without it, and starting it costs every launch.
    set_current_directory(program_directory());
}

void process_pending_messages()
{
    last_answered = GetTickCount();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // Leave it for the message loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        dispatch(m);
    }
}

void keep_answering() { answer_now_and_then(); }

bool keep_answering_within()
{
    answer_now_and_then();
    return !end_pending;
}

void end_program_when_safe(int code)
{
    end_pending = true;
    end_code = code;
}

bool end_requested() { return end_pending; }

void end_program_if_requested()
{
    if (end_pending) end_program(end_code);
}

void run_message_loop()
{
    if (!any_window_exists()) return;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) dispatch(m);
}

void register_cleanup(Handler routine) { cleanup_routine = routine; }

void run_cleanup_once()
{
    if (cleanup_done) return;
    cleanup_done = true;
    if (cleanup_routine) cleanup_routine();
}

void end_program(int code)
{
    run_cleanup_once();
    ExitProcess(static_cast<UINT>(code));
}
