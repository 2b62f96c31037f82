// The program's life around its windows: start-up, the message loop, and the
// program's end with its one clean-up routine.
#include <windows.h>

#include "host/system_paths.h"
#include "host/window_state.h"

namespace {

Handler cleanup_routine = nullptr;
bool cleanup_done = false;

}  // namespace

void host_startup()
{
    // COM is started only when the shell is first asked to open something:
    // starting it costs every launch.
    set_current_directory(program_directory());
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
