# Installing the desktop game in the usual places under a prefix:
#   bin/blockrise                        the launcher (games/blockrise in the package)
#   lib/<multiarch>/blockrise/           the game and engine libraries (private)
#   share/blockrise/assets/              the generated assets
#   share/applications/blockrise.desktop the desktop entry
#   share/icons/hicolor/256x256/apps/    the icon, drawn by assetgen
#   share/man/man6/blockrise.6.gz        the manual page, made from --help
#   share/metainfo/                      what software centres list
#   share/doc/blockrise/                 the copyright and the changelog
# and a Debian package of the same (cpack -G DEB).
include(GNUInstallDirs)

# The package's text: its summary, its description (in paragraphs, for the
# package and the metainfo alike) and its release, from
# platform/desktop/debian/, whose changelog's newest entry must be of the
# project's version.
set(BLOCKRISE_SUMMARY "portrait block puzzle: break the target shape before the top")
set(BLOCKRISE_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/platform/desktop/debian)
file(READ ${BLOCKRISE_DEBIAN_DIR}/description BLOCKRISE_DESCRIPTION)
file(STRINGS ${BLOCKRISE_DEBIAN_DIR}/changelog changelog_lines)
list(GET changelog_lines 0 changelog_top)
string(REGEX MATCH "^blockrise \\(([^)]+)\\)" _ "${changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "platform/desktop/debian/changelog begins with version '${CMAKE_MATCH_1}', "
    "the project is ${PROJECT_VERSION}: add an entry for this version")
endif()
# The newest entry's first item, its lines joined: the release's note.
set(BLOCKRISE_RELEASE_NOTE)
foreach(line ${changelog_lines})
  if(line MATCHES "^  \\* (.*)" AND NOT BLOCKRISE_RELEASE_NOTE)
    set(BLOCKRISE_RELEASE_NOTE "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)" AND BLOCKRISE_RELEASE_NOTE)
    string(APPEND BLOCKRISE_RELEASE_NOTE " ${CMAKE_MATCH_1}")
  elseif(BLOCKRISE_RELEASE_NOTE)
    break()
  endif()
endforeach()
string(STRIP "${BLOCKRISE_RELEASE_NOTE}" BLOCKRISE_RELEASE_NOTE)
foreach(line ${changelog_lines})
  # " -- Name <address>  Sun, 03 Jan 2027 12:00:00 +0000": the release date.
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month 0${month})
    endif()
    set(BLOCKRISE_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1})
    break()
  endif()
endforeach()
string(STRIP "${BLOCKRISE_DESCRIPTION}" paragraphs)
string(REPLACE "\n\n" "</p>\n    <p>" paragraphs "${paragraphs}")
string(REPLACE "\n" " " paragraphs "${paragraphs}")
string(REPLACE "</p> " "</p>\n" paragraphs "${paragraphs}")
set(BLOCKRISE_DESCRIPTION_XML "    <p>${paragraphs}</p>")
# Software centres show the summary as a title.
string(SUBSTRING "${BLOCKRISE_SUMMARY}" 0 1 first)
string(SUBSTRING "${BLOCKRISE_SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(BLOCKRISE_SUMMARY_TITLE "${first}${rest}")
set(BLOCKRISE_METAINFO ${CMAKE_BINARY_DIR}/metainfo/org.blockrise.game.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/platform/desktop/blockrise.metainfo.xml.in ${BLOCKRISE_METAINFO} @ONLY)

# Private libraries under the multiarch folder, where no one runs ldconfig
# for them (the package needs no maintainer scripts).
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND CMAKE_LIBRARY_ARCHITECTURE)
  set(BLOCKRISE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/blockrise)
else()
  set(BLOCKRISE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/blockrise)
endif()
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

# The manual page is the --help text, so the two never differ.
set(BLOCKRISE_MANPAGE ${CMAKE_BINARY_DIR}/man/blockrise.6.gz)
add_custom_command(OUTPUT ${BLOCKRISE_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    ${PROJECT_SOURCE_DIR}/tools/manpage/help_to_man.py $<TARGET_FILE:blockrise> ${PROJECT_VERSION} ${BLOCKRISE_MANPAGE}
  DEPENDS blockrise ${PROJECT_SOURCE_DIR}/tools/manpage/help_to_man.py
  COMMENT "Writing the manual page from --help")
add_custom_target(manual_page ALL DEPENDS ${BLOCKRISE_MANPAGE})

# A native package's changelog, compressed as Debian ships it.
set(BLOCKRISE_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${BLOCKRISE_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E copy ${BLOCKRISE_DEBIAN_DIR}/changelog ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${BLOCKRISE_DEBIAN_DIR}/changelog)
add_custom_target(package_changelog ALL DEPENDS ${BLOCKRISE_CHANGELOG})

# Whatever built the launcher (make run too) can be installed.
add_dependencies(blockrise desktop_icon)

# bin/ for an install under a prefix; the package's own component puts it in
# games/, as Debian has games.
install(TARGETS blockrise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT launcher)
install(TARGETS blockrise RUNTIME DESTINATION games COMPONENT packaged_launcher EXCLUDE_FROM_ALL)
install(TARGETS blockrise_game blockrise_engine LIBRARY DESTINATION ${BLOCKRISE_INSTALL_LIBDIR})
install(DIRECTORY ${BLOCKRISE_ASSET_DIR}/ DESTINATION ${BLOCKRISE_INSTALL_ASSETDIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/desktop/blockrise.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BLOCKRISE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${BLOCKRISE_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${BLOCKRISE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BLOCKRISE_DEBIAN_DIR}/copyright ${BLOCKRISE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/blockrise)

set(CPACK_PACKAGE_NAME blockrise)
set(CPACK_PACKAGE_VENDOR "Blockrise")
set(CPACK_PACKAGE_CONTACT "Blockrise Developers <developers@blockrise.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${BLOCKRISE_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION "${BLOCKRISE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://blockrise.org/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# One package of everything but the bin/ launcher, which is in games/ instead.
get_cmake_property(BLOCKRISE_COMPONENTS COMPONENTS)
list(REMOVE_ITEM BLOCKRISE_COMPONENTS launcher)
set(CPACK_COMPONENTS_ALL ${BLOCKRISE_COMPONENTS} packaged_launcher)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# The package depends on the shared libraries the binaries link (SDL2 and
# friends, TinyXML), found by dpkg-shlibdeps; ours live in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/engine ${CMAKE_BINARY_DIR}/platform/native)
set(CPACK_STRIP_FILES ON)
include(CPack)
