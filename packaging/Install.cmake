# What `cmake --install` puts under the prefix, in two components that become two Debian packages:
#
#   component "runtime" (the command line and the bundle; nothing of GTK)
#   lib/tessaro-widgets/                 the bundle: the programs, Info.plist, the entitlements, locale/
#   bin/<program>                        a symbolic link into the bundle (the program finds its bundle
#                                        from its real path, /proc/self/exe, so the link may live anywhere)
#   share/man/man1/<program>.1.gz        made from the program's own --help at build time (help2man)
#   share/bash-completion/completions/   the command line's completion for bash
#   lib/debug/.build-id/                 the programs' debug information, split off when a build other
#                                        than Debug is installed, which strips them (always lib/debug:
#                                        debuggers look there, whatever the multiarch library folder)
#
#   component "desktop" (tessaro-desktop and what starts it: desktop/CMakeLists.txt)
#
# Every other program of the bundle uses tessaro_install_program(TARGET COMPONENT SUMMARY) below; a
# target tessaro-desktop that exists when this file is read is installed with it.
include(GNUInstallDirs)

find_program(TESSARO_HELP2MAN help2man)
# Off under the sanitizers: making a page runs the program during the build.
if(TESSARO_SANITIZE OR TESSARO_TSAN)
  set(tessaro_man_default OFF)
else()
  set(tessaro_man_default ON)
endif()
option(TESSARO_BUILD_MAN_PAGES "Make each program's manual page from its --help (needs help2man)" ${tessaro_man_default})

# Strips an installed program and keeps its debug information in a file named by its build id, where
# the debugger looks for it.
set(tessaro_strip_script ${CMAKE_CURRENT_LIST_DIR}/StripInstalled.cmake)

function(tessaro_install_program target component summary)
  install(TARGETS ${target} RUNTIME DESTINATION ${TESSARO_INSTALL_BUNDLE_DIR} COMPONENT ${component})
  install(CODE "
    if(NOT \"\${CMAKE_INSTALL_CONFIG_NAME}\" STREQUAL \"Debug\")
      set(TESSARO_PROGRAM \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSARO_INSTALL_BUNDLE_DIR}/$<TARGET_FILE_NAME:${target}>\")
      set(TESSARO_DEBUG_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug\")
      set(TESSARO_OBJCOPY \"${CMAKE_OBJCOPY}\")
      include(\"${tessaro_strip_script}\")
    endif()" COMPONENT ${component})
  # A relative link, so that the tree can be moved (DESTDIR, a package) and still lead into the bundle.
  file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${TESSARO_INSTALL_BUNDLE_DIR}/${target})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"${link_target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ${link_target}\")" COMPONENT ${component})
  if(TESSARO_BUILD_MAN_PAGES AND TESSARO_HELP2MAN)
    set(page ${CMAKE_BINARY_DIR}/man/${target}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
              bash ${PROJECT_SOURCE_DIR}/packaging/man-page.sh $<TARGET_FILE:${target}> ${page} "${summary}"
      DEPENDS ${target} ${PROJECT_SOURCE_DIR}/packaging/man-page.sh
      COMMENT "Manual page of ${target}, from its --help"
      VERBATIM)
    add_custom_target(${target}-man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  endif()
endfunction()

tessaro_install_program(tessaro-widgets runtime "draw the Tessaro desktop widgets from the companion application's data")
install(FILES ${TESSARO_BIN_DIR}/Info.plist ${TESSARO_BIN_DIR}/TessaroWidgets.entitlements
  DESTINATION ${TESSARO_INSTALL_BUNDLE_DIR} COMPONENT runtime)
install(DIRECTORY ${TESSARO_BIN_DIR}/locale/ DESTINATION ${TESSARO_INSTALL_BUNDLE_DIR}/locale
  COMPONENT runtime OPTIONAL FILES_MATCHING PATTERN "*.mo")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessaro-widgets.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tessaro-widgets COMPONENT runtime)

if(TARGET tessaro-desktop)
  tessaro_install_program(tessaro-desktop desktop "show the Tessaro widgets on the desktop")
endif()
