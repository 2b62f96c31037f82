// Program entry: start-up in its fixed order, then the message loop.
#include <windows.h>

#include "app/state.h"
#include "host/late_bound.h"
#include "host/windows.h"
#include "ui/commands.h"
#include "ui/main_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything can load a DLL: none may come from the program's folder.
    restrict_dll_search();
    // The program's folder becomes the current directory, so nothing the
    // program does depends on where it was started from (it uses full paths).
    host_startup();
    cache_files.clear();
    register_cleanup(release_globals);
    if (load_window(main_window)) run_message_loop();
    stop_run_before_exit();
    run_cleanup_once();
    return 0;
}
