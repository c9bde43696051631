# Installing the desktop game in the usual places under a prefix:
#   bin/blockrise                        the launcher
#   lib/blockrise/                       the game and engine libraries (private)
#   share/blockrise/assets/              the generated assets
#   share/applications/blockrise.desktop the desktop entry
#   share/icons/hicolor/256x256/apps/    the icon, drawn by assetgen
# and a Debian package of the same (cpack -G DEB).
include(GNUInstallDirs)

set(BLOCKRISE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/blockrise)
set(BLOCKRISE_INSTALL_ASSETDIR ${CMAKE_INSTALL_DATADIR}/blockrise/assets)

# The installed launcher finds its libraries and its assets from where it
# is, so the whole prefix can move.
file(RELATIVE_PATH lib_from_bin /${CMAKE_INSTALL_BINDIR} /${BLOCKRISE_INSTALL_LIBDIR})
file(RELATIVE_PATH assets_from_bin /${CMAKE_INSTALL_BINDIR} /${BLOCKRISE_INSTALL_ASSETDIR})
set_target_properties(blockrise PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
set_target_properties(blockrise_game PROPERTIES INSTALL_RPATH "$ORIGIN")
target_compile_definitions(blockrise_launcher PRIVATE BLOCKRISE_INSTALLED_ASSET_DIR="${assets_from_bin}")

set(BLOCKRISE_ICON ${CMAKE_BINARY_DIR}/icon/blockrise.png)
add_custom_command(OUTPUT ${BLOCKRISE_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:assetgen> --icon ${BLOCKRISE_ICON}
  DEPENDS assetgen
  COMMENT "Drawing the desktop icon")
add_custom_target(desktop_icon ALL DEPENDS ${BLOCKRISE_ICON})
# Whatever built the launcher (make run too) can be installed.
add_dependencies(blockrise desktop_icon)

install(TARGETS blockrise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS blockrise_game blockrise_engine LIBRARY DESTINATION ${BLOCKRISE_INSTALL_LIBDIR})
install(DIRECTORY ${BLOCKRISE_ASSET_DIR}/ DESTINATION ${BLOCKRISE_INSTALL_ASSETDIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/desktop/blockrise.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BLOCKRISE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME blockrise)
set(CPACK_PACKAGE_VENDOR "Blockrise")
set(CPACK_PACKAGE_CONTACT "Blockrise developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait block puzzle: break the target shape before the blocks reach the top")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The package depends on the shared libraries the binaries link (SDL2 and
# friends, TinyXML), found by dpkg-shlibdeps; ours live in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/engine ${CMAKE_BINARY_DIR}/Classes)
set(CPACK_STRIP_FILES ON)
include(CPack)
