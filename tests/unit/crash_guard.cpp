// A crash in a test ends the run at once with the test's name, instead of
// waiting for a debugger that nobody will attach.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI report_crash(EXCEPTION_POINTERS* pointers)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\nexception 0x%08lx in %s.%s\n", pointers->ExceptionRecord->ExceptionCode,
                 test ? test->test_suite_name() : "(no test)", test ? test->name() : "");
    std::fflush(stderr);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

const bool installed = (SetUnhandledExceptionFilter(report_crash), true);

}  // namespace
