# Run by `cmake --install` for one installed program (TESSARO_PROGRAM): its debug information goes to
# TESSARO_DEBUG_ROOT/.build-id/xx/yyyy.debug (where gdb looks for it by the program's build id), and the
# program keeps only what running needs, plus a link to that file.
execute_process(COMMAND readelf --notes "${TESSARO_PROGRAM}" OUTPUT_VARIABLE notes RESULT_VARIABLE failed)
string(REGEX MATCH "Build ID: ([0-9a-f]+)" found "${notes}")
if(failed OR NOT found)
  message(FATAL_ERROR "${TESSARO_PROGRAM} has no build id to file its debug information under")
endif()
set(id "${CMAKE_MATCH_1}")
string(SUBSTRING "${id}" 0 2 head)
string(SUBSTRING "${id}" 2 -1 tail)
set(debug "${TESSARO_DEBUG_ROOT}/.build-id/${head}/${tail}.debug")
file(MAKE_DIRECTORY "${TESSARO_DEBUG_ROOT}/.build-id/${head}")
execute_process(COMMAND "${TESSARO_OBJCOPY}" --only-keep-debug --compress-debug-sections "${TESSARO_PROGRAM}" "${debug}"
  COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${debug}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND "${TESSARO_OBJCOPY}" --strip-all --add-gnu-debuglink=${debug} "${TESSARO_PROGRAM}"
  COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Stripped: ${TESSARO_PROGRAM} (debug information in ${debug})")
