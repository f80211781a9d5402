# One warnings setting for every target of the project. Warnings stop the build only when asked
# (scripts/ and CI ask): someone building the sources with another compiler or build type still gets a
# program when a new warning appears.
option(TESSARO_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
add_library(tessaro_warnings INTERFACE)
target_compile_options(tessaro_warnings INTERFACE -Wall -Wextra
  $<$<BOOL:${TESSARO_WARNINGS_AS_ERRORS}>:-Werror>)
