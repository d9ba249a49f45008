# Shared compile settings and helpers for the project's targets.
add_library(classday_options INTERFACE)
target_compile_options(classday_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CLASSDAY_WERROR)
  target_compile_options(classday_options INTERFACE -Werror)
  # GCC 12 at -O3 reports a false overlap inside libstdc++'s own string insert (GCC bug 105651); it stays a
  # warning there so Release builds are not refused for library code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(classday_options INTERFACE -Wno-error=restrict)
  endif()
endif()
if(CLASSDAY_SANITIZE)
  target_compile_options(classday_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(classday_options INTERFACE -fsanitize=address,undefined)
  # GCC's flow analysis sees the sanitizers' checks as paths on which library objects (std::function inside
  # std::regex, std::optional) are uninitialised; the warnings are false and would fail a -Werror build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(classday_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
target_include_directories(classday_options INTERFACE ${CMAKE_SOURCE_DIR})
# The committed resources, and those the build makes (the game's sounds), searched in that order.
set(CLASSDAY_GENERATED_RESOURCE_DIR "${CMAKE_BINARY_DIR}/resources")
target_compile_definitions(classday_options INTERFACE CLASSDAY_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources"
  CLASSDAY_GENERATED_RESOURCE_DIR="${CLASSDAY_GENERATED_RESOURCE_DIR}")

# classday_module(NAME SOURCES... DEPS ...): a static library for one folder.
# Includes are rooted at the repository, e.g. #include "platform/engine/GameObject.h".
function(classday_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC classday_options ${M_DEPS})
endfunction()

# classday_test(NAME LABEL SOURCES... DEPS ...): one GoogleTest executable run by CTest.
function(classday_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;DEPS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE classday_options ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # tests_<label> builds every test executable of a label (e.g. `ninja tests_unit` for a sanitizer pass).
  if(NOT TARGET tests_${T_LABEL})
    add_custom_target(tests_${T_LABEL})
  endif()
  add_dependencies(tests_${T_LABEL} ${name})
endfunction()
