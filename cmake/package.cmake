# SPDX-License-Identifier: MIT
# `make deb`: the Debian package of what install.cmake installs, through CPack.

# The project has no mail domain of its own: .invalid is the one reserved never to be
# delivered, so no stranger gets the package's mail. Give the real address when publishing.
set(ATTENUATOR_MAINTAINER
  "attenuator developers <attenuator@attenuator.invalid>"
  CACHE STRING "The package's maintainer, as Debian writes it: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME attenuator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ATTENUATOR_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

# One package a component of install.cmake: `attenuator` for the terminal, `attenuator-window`
# for the window, which needs the other at the very same version.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL terminal)
if(TARGET attenuator-window)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_WINDOW_DEPENDS terminal)
set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME attenuator)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME attenuator-window)
set(CPACK_DEBIAN_PACKAGE_SOURCE attenuator)

# The first line is the summary; the others at most 79 characters, as the package tools
# indent each by one.
set(CPACK_DEBIAN_TERMINAL_DESCRIPTION
  "calculator for resistive attenuators (T and PI pads)
attenuator designs unbalanced resistive attenuators: the three resistors of a
T or a PI network that give a chosen loss between an input impedance and an
output impedance, the power each resistor dissipates for a given input power,
and the loss in dB from an input power and an output power.

It runs full screen in a terminal (80 x 25 characters, light grey on blue), or
in stream mode for scripts. Its design command works from the command line: T,
PI, bridged T, minimum-loss L, balanced H and O networks and the resistive
splitter, rounded to E6 to E192 standard values with the loss, return loss and
VSWR they achieve, power ratings, and text, JSON (with its JSON Schema), CSV
or SPICE output.

The window of its own is in the package attenuator-window.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
  "window for the resistive attenuator calculator
attenuator --window shows the calculator's 80 x 25 screen in a window of its
own that draws the PC text display glyph by glyph, with its keys and its beep,
and a desktop menu entry starts it.

It reads its glyphs from the console fonts of console-setup-linux and
console-data.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps, for each package from its own programs; the window
# reads its glyphs from the two font packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "console-setup-linux, console-data")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
