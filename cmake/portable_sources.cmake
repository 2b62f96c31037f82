# The code that needs no Windows at all, by layer. The program's libraries
# (CMakeLists.txt) and the native sanitizer and fuzz build
# (tests/native/CMakeLists.txt) both take their sources from here; the tests
# of this code, in tests/portable, are built into both.
get_filename_component(TESSOREL_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# host: texts and text lists, attribute bits, paths compared as Windows compares them.
set(TESSOREL_PORTABLE_HOST_SOURCES
  ${TESSOREL_ROOT}/host/text.cpp
  ${TESSOREL_ROOT}/host/attributes.cpp
  ${TESSOREL_ROOT}/host/paths.cpp)
# extract: the name rules.
set(TESSOREL_PORTABLE_EXTRACT_SOURCES
  ${TESSOREL_ROOT}/extract/names.cpp)
set(TESSOREL_PORTABLE_SOURCES ${TESSOREL_PORTABLE_HOST_SOURCES} ${TESSOREL_PORTABLE_EXTRACT_SOURCES})

# The tests of that code: GoogleTest files that need no Windows either.
file(GLOB TESSOREL_PORTABLE_TEST_SOURCES CONFIGURE_DEPENDS ${TESSOREL_ROOT}/tests/portable/*_test.cpp)
set(TESSOREL_PORTABLE_TEST_INCLUDES ${TESSOREL_ROOT}/tests/portable)
