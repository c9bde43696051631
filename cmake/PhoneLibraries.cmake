# What the phone library links instead of SDL: the phone's log library,
# OpenGL ES 2 and TinyXML. Pictures and fonts are decoded with stb's single-file decoders
# (headers only; the engine compiles their code in), sounds by the phone's
# own media player. On this machine the Debian packages stand in:
# android-liblog-dev for the log, libstb-dev for stb, libtinyxml-dev.
# With the phone's toolchain (ANDROID), the log library is the system's and
# stb and TinyXML are fetched by the build (cmake/PinnedSources.cmake:
# pinned versions, checked by SHA-256, kept in the build folder), unless
# folders of their sources are given; TinyXML's parser then gets Debian's
# two security fixes.
#
# Every phone library is linked for 16 KB pages (Android 15 and later may
# use them; a library aligned to 4 KB does not load there), here too, so
# the tests can check the segments with readelf.
add_link_options(-Wl,-z,max-page-size=16384)
if(ANDROID)
  find_library(PHONE_LOG_LIBRARY log REQUIRED)
  find_library(PHONE_GLES_LIBRARY GLESv2 REQUIRED)
  add_library(phone_gles INTERFACE)
  target_link_libraries(phone_gles INTERFACE ${PHONE_GLES_LIBRARY})
  add_library(PkgConfig::GLESV2 ALIAS phone_gles)
  set(PHONE_LOG_INCLUDE_DIR "")
  set(BLOCKRISE_STB_DIR "" CACHE PATH "Folder with stb_image.h and stb_truetype.h (empty: fetched)")
  set(BLOCKRISE_TINYXML_DIR "" CACHE PATH "TinyXML (version 1) sources (empty: fetched)")
  include(${CMAKE_CURRENT_LIST_DIR}/PinnedSources.cmake)
  if(NOT BLOCKRISE_STB_DIR)
    blockrise_fetch_stb(BLOCKRISE_STB_DIR)
  endif()
  if(NOT BLOCKRISE_TINYXML_DIR)
    blockrise_fetch_tinyxml(BLOCKRISE_TINYXML_DIR)
  endif()
  if(NOT EXISTS ${BLOCKRISE_STB_DIR}/stb_image.h OR NOT EXISTS ${BLOCKRISE_TINYXML_DIR}/tinyxml.h)
    message(FATAL_ERROR "stb or TinyXML missing in ${BLOCKRISE_STB_DIR}, ${BLOCKRISE_TINYXML_DIR}")
  endif()
  set(STB_INCLUDE_DIR ${BLOCKRISE_STB_DIR})
  # The parser with the two security fixes Debian's package has (the desktop
  # and web builds use Debian's), checked by hash (cmake/TinyXmlFixes.cmake).
  include(${CMAKE_CURRENT_LIST_DIR}/TinyXmlFixes.cmake)
  set(PHONE_TINYXML_DIR ${BLOCKRISE_THIRD_PARTY_DIR}/tinyxml-fixed)
  blockrise_fixed_tinyxml(${BLOCKRISE_TINYXML_DIR} ${PHONE_TINYXML_DIR})
  add_library(phone_tinyxml STATIC ${PHONE_TINYXML_DIR}/tinyxml.cpp ${PHONE_TINYXML_DIR}/tinystr.cpp
    ${PHONE_TINYXML_DIR}/tinyxmlerror.cpp ${PHONE_TINYXML_DIR}/tinyxmlparser.cpp)
  target_include_directories(phone_tinyxml SYSTEM PUBLIC ${PHONE_TINYXML_DIR})
  # As Debian builds it, so the engine sees the same classes on both sides.
  target_compile_definitions(phone_tinyxml PUBLIC TIXML_USE_STL)
  target_compile_options(phone_tinyxml PRIVATE -w)
  add_library(PkgConfig::TINYXML ALIAS phone_tinyxml)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
  # Mesa's OpenGL ES 2 for the renderer; EGL for the tests' headless context.
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  find_path(PHONE_LOG_INCLUDE_DIR android/log.h PATHS /usr/include/android NO_DEFAULT_PATH)
  find_library(PHONE_LOG_LIBRARY log PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH)
  find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
  if(NOT PHONE_LOG_INCLUDE_DIR OR NOT PHONE_LOG_LIBRARY OR NOT STB_INCLUDE_DIR)
    message(FATAL_ERROR "android/log.h, liblog or stb not found: install android-liblog-dev and libstb-dev (make deps)")
  endif()
endif()
