# SPDX-License-Identifier: MIT
# Where `make install` and the Debian package put the program and its files: the binary, the
# manual page, the desktop entry and its icon, bash completion, and the README, licence,
# copyright and changelog in the doc folder.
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

# `attenuator --window` looks for the window's program in bin/../libexec/attenuator.
install(TARGETS attenuator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS attenuator-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/attenuator)
# A stripped install (the package's) also drops the compiler's notes, as Debian's own
# packages do.
foreach(program ${CMAKE_INSTALL_FULL_BINDIR}/attenuator
                ${CMAKE_INSTALL_FULL_LIBEXECDIR}/attenuator/attenuator-window)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/attenuator.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ATTENUATOR_PACKAGING}/attenuator.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ATTENUATOR_PACKAGING}/attenuator.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ATTENUATOR_PACKAGING}/attenuator.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME attenuator)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  ${ATTENUATOR_PACKAGING}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
