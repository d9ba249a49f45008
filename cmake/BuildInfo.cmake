# The version and commit that `classday --version` and `classday-kit-server --version` print. The header is
# rewritten at every build but only when its text changes, so a new commit recompiles the two files that
# include it and nothing else. Builds from a source tree without git set -DCLASSDAY_BUILD_COMMIT=... .
set(CLASSDAY_BUILD_COMMIT "" CACHE STRING "Commit named by --version (default: git describe of the source tree)")
set(CLASSDAY_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
add_custom_target(classday_build_info_header
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DOUTPUT=${CLASSDAY_GENERATED_DIR}/classday_build_info.h"
          "-DVERSION=${PROJECT_VERSION}" "-DCOMMIT=${CLASSDAY_BUILD_COMMIT}" -P "${CMAKE_SOURCE_DIR}/cmake/WriteBuildInfo.cmake"
  BYPRODUCTS "${CLASSDAY_GENERATED_DIR}/classday_build_info.h"
  COMMENT "Checking the build's commit"
  VERBATIM)
add_library(classday_build_info INTERFACE)
target_include_directories(classday_build_info INTERFACE "${CLASSDAY_GENERATED_DIR}")
add_dependencies(classday_build_info classday_build_info_header)
