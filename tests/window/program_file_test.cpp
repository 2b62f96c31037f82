// The suite drives the build it is told about (TESSOREL_ARCH, set per run by
// the test list): the i686 program runs as a 32-bit process on 64-bit Windows,
// the x86_64 one as a native process. A run wired to the wrong file fails here
// instead of passing for the other build.
#include <gtest/gtest.h>

#include "support/driver.h"

namespace {

TEST(ProgramFile, RunsAsTheBuildUnderTest)
{
    char arch[32];
    DWORD n = GetEnvironmentVariableA("TESSOREL_ARCH", arch, sizeof arch);
    if (n == 0 || n >= sizeof arch) GTEST_SKIP() << "TESSOREL_ARCH does not say which build this run drives";
    const std::string expected(arch);
    ASSERT_TRUE(expected == "i686" || expected == "x86_64") << "unknown TESSOREL_ARCH " << expected;

    Program program;
    program.main_window();
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, program.process_id());
    ASSERT_NE(process, nullptr);
    BOOL wow64 = FALSE;
    BOOL asked = IsWow64Process(process, &wow64);
    CloseHandle(process);
    ASSERT_TRUE(asked);
    EXPECT_EQ(wow64 != FALSE, expected == "i686") << "the program under test is not the " << expected << " build";
}

}  // namespace
