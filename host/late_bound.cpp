// The one table of functions looked up at run time (see late_bound.h).
#include "host/late_bound.h"

namespace {

template <typename Function>
void look_up(Function& function, HMODULE module, const char* name)
{
    function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

const FileFunctions& file_functions()
{
    static const FileFunctions functions = [] {
        FileFunctions f;
        const HMODULE kernel = GetModuleHandleA("kernel32.dll");
        const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        look_up(f.final_path_of_handle, kernel, "GetFinalPathNameByHandleA");
        look_up(f.compare_ordinal, kernel, "CompareStringOrdinal");
        look_up(f.create_file, ntdll, "NtCreateFile");
        look_up(f.query_object, ntdll, "NtQueryObject");
        look_up(f.set_information_file, ntdll, "NtSetInformationFile");
        return f;
    }();
    return functions;
}
