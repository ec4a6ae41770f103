# SPDX-License-Identifier: GPL-3.0-or-later
# The translations: the catalogs (Catalogs.cmake) installed under share/locale; the menu entry and the AppStream
# description get every catalog's translations of their texts merged in.
include(${CMAKE_CURRENT_LIST_DIR}/Catalogs.cmake)
foreach(lang ${bf_languages})
  install(FILES ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/bitfall.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
list(TRANSFORM bf_languages PREPEND ${CMAKE_SOURCE_DIR}/po/ OUTPUT_VARIABLE bf_po_files)
list(TRANSFORM bf_po_files APPEND .po)

set(bf_desktop_file ${CMAKE_BINARY_DIR}/dist/io.bitfall.bitfall.desktop)
set(bf_metainfo_file ${CMAKE_BINARY_DIR}/dist/io.bitfall.bitfall.metainfo.xml)
add_custom_command(OUTPUT ${bf_desktop_file}
  COMMAND ${BITFALL_MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/dist/io.bitfall.bitfall.desktop
          -d ${CMAKE_SOURCE_DIR}/po -o ${bf_desktop_file}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/io.bitfall.bitfall.desktop ${bf_po_files} ${CMAKE_SOURCE_DIR}/po/LINGUAS VERBATIM)
add_custom_command(OUTPUT ${bf_metainfo_file}
  COMMAND ${BITFALL_MSGFMT} --xml --template=${CMAKE_SOURCE_DIR}/dist/io.bitfall.bitfall.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o ${bf_metainfo_file}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/io.bitfall.bitfall.metainfo.xml ${bf_po_files} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  VERBATIM)
add_custom_target(bitfall-translations ALL DEPENDS ${bf_desktop_file} ${bf_metainfo_file})
add_dependencies(bitfall-translations bitfall-catalogs)
add_dependencies(bitfall bitfall-translations)
install(FILES ${bf_desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${bf_metainfo_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
