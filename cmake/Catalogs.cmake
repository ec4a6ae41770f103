# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogs: each of po/LINGUAS compiled by GNU gettext's msgfmt into the build's locale/ folder, where a program
# run from the build (and the web build's packer) finds them; bf_catalogs lists them, bitfall-catalogs makes them.
find_program(BITFALL_MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS bf_languages REGEX "^[^#]")
set(bf_catalogs "")
foreach(lang ${bf_languages})
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/bitfall.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${BITFALL_MSGFMT} --check -o ${mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po VERBATIM)
  list(APPEND bf_catalogs ${mo})
endforeach()
add_custom_target(bitfall-catalogs DEPENDS ${bf_catalogs})
