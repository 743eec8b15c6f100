# Installation as a Linux desktop program (`cmake --install`) and its Debian package
# (`cpack -G DEB`, see scripts/package.sh): the program, its menu entry, icons, AppStream
# metainfo, the MIME type of project files and the bash completion.

include(GNUInstallDirs)

set(QUORVEX_APP_ID io.quorvex.Quorvex)
set(QUORVEX_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The icons are the program's own logo, drawn by the same code as the window icon.
add_executable(quorvex_make_icons packaging/MakeIcons.cpp)
target_link_libraries(quorvex_make_icons PRIVATE quorvex_ui)
set(QUORVEX_ICON_FILES)
foreach(size ${QUORVEX_ICON_SIZES})
  list(APPEND QUORVEX_ICON_FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${QUORVEX_APP_ID}.png)
endforeach()
# Leak reports are for the test suite: a sanitizer build must not fail on a build-time tool.
add_custom_command(OUTPUT ${QUORVEX_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:quorvex_make_icons> ${CMAKE_BINARY_DIR}/icons ${QUORVEX_APP_ID} ${QUORVEX_ICON_SIZES}
  DEPENDS quorvex_make_icons
  COMMENT "Drawing the hicolor icons")

# The completion script lists the verbs and options the program itself declares.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quorvex.bash
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          sh -c "\"$0\" --bash-completion > \"$1\"" $<TARGET_FILE:quorvex> ${CMAKE_BINARY_DIR}/quorvex.bash
  DEPENDS quorvex
  VERBATIM
  COMMENT "Writing the bash completion")

configure_file(packaging/${QUORVEX_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${QUORVEX_APP_ID}.metainfo.xml @ONLY)
add_custom_target(quorvex_desktop_files ALL DEPENDS ${QUORVEX_ICON_FILES} ${CMAKE_BINARY_DIR}/quorvex.bash)

install(TARGETS quorvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/${QUORVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${QUORVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/${QUORVEX_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/quorvex.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quorvex)

set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Analyse MetaTrader 4 Strategy Tester reports and optimizations")
set(CPACK_PACKAGE_DESCRIPTION
    "Imports Strategy Tester HTML reports and pasted optimization results into a per-project database, and lets you sort, filter, group, compare and export thousands of tests.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links come from dpkg-shlibdeps; Qt's platform plugins are loaded at run
# time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# desktop-file-utils indexes the menu entry's MIME type (mimeinfo.cache), which gio and file
# managers read to open a project by double-click.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils, desktop-file-utils")
include(CPack)
