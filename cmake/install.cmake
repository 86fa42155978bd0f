# SPDX-License-Identifier: MIT
# Where `make install` and the Debian packages put the program and its files. Two components,
# one package each: `terminal` (the program, its manual page, bash completion, the JSON Schema
# of its design output and the README, licence, copyright and changelog) and `window` (the
# window's program, the desktop entry that starts it and its icon, only when the window is
# built), so that a terminal install brings no SDL, X11 or fonts.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ATTENUATOR_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# The manual page and the changelog go out compressed, as man and Debian keep them; -n leaves
# the name and the time out of the archive, so that the same sources give the same bytes.
function(attenuator_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()
attenuator_gzip(${ATTENUATOR_PACKAGING}/attenuator.1 ${CMAKE_BINARY_DIR}/packaging/attenuator.1.gz)
attenuator_gzip(${ATTENUATOR_PACKAGING}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(packaging_files ALL DEPENDS
  ${CMAKE_BINARY_DIR}/packaging/attenuator.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS attenuator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT terminal)
# A stripped install (the package's) also drops the compiler's notes, as Debian's own
# packages do.
function(attenuator_strip_notes program component)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
attenuator_strip_notes(${CMAKE_INSTALL_FULL_BINDIR}/attenuator terminal)

install(FILES ${CMAKE_BINARY_DIR}/packaging/attenuator.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT terminal)
install(FILES ${ATTENUATOR_PACKAGING}/attenuator.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME attenuator
  COMPONENT terminal)
# The JSON Schema of `attenuator design --format json`, for programs that read it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/design.schema.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/attenuator COMPONENT terminal)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  ${ATTENUATOR_PACKAGING}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT terminal)

# The window's component, when the window is built (without it `attenuator --window` names the
# package that brings it).
if(TARGET attenuator-window)
  # `attenuator --window` looks for the window's program in bin/../libexec/attenuator.
  install(TARGETS attenuator-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/attenuator
    COMPONENT window)
  attenuator_strip_notes(${CMAKE_INSTALL_FULL_LIBEXECDIR}/attenuator/attenuator-window window)
  # The menu entry starts the window's program by its full path under the prefix it is installed
  # to, which need not be on the desktop's PATH (~/.local/bin often is not).
  install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/desktop_exec.cmake\")
    attenuator_desktop_exec_path(ATTENUATOR_WINDOW_PROGRAM
      \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/attenuator/attenuator-window\")
    configure_file(\"${ATTENUATOR_PACKAGING}/attenuator.desktop.in\"
      \"${CMAKE_BINARY_DIR}/packaging/attenuator.desktop\" @ONLY)
    file(INSTALL \"${CMAKE_BINARY_DIR}/packaging/attenuator.desktop\"
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")" COMPONENT window)
  install(FILES ${ATTENUATOR_PACKAGING}/attenuator.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)
  # Every Debian package carries its own copyright and changelog.
  install(FILES ${ATTENUATOR_PACKAGING}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/attenuator-window COMPONENT window)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
