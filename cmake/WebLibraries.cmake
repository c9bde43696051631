# What the web game (emcc) links instead of SDL: WebGL 1 (OpenGL ES 2, from
# emscripten), stb's decoders (headers from libstb-dev, compiled into the
# engine) and TinyXML compiled from Debian's source package, unpacked into the
# build tree when first needed (scripts/tinyxml-source.py), never kept in
# the repository.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb not found: install libstb-dev (make deps)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(WEB_TINYXML_DIR ${CMAKE_BINARY_DIR}/tinyxml-src)
set(WEB_TINYXML_SOURCES tinyxml.cpp tinystr.cpp tinyxmlerror.cpp tinyxmlparser.cpp)
list(TRANSFORM WEB_TINYXML_SOURCES PREPEND ${WEB_TINYXML_DIR}/)
add_custom_command(OUTPUT ${WEB_TINYXML_SOURCES} ${WEB_TINYXML_DIR}/tinyxml.h ${WEB_TINYXML_DIR}/tinystr.h
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/tinyxml-source.py ${WEB_TINYXML_DIR}
  COMMENT "Unpacking TinyXML's source from Debian's source package"
  VERBATIM)
add_library(web_tinyxml STATIC ${WEB_TINYXML_SOURCES})
target_include_directories(web_tinyxml SYSTEM PUBLIC ${WEB_TINYXML_DIR})
# As Debian builds it, so the engine sees the same classes on every side.
target_compile_definitions(web_tinyxml PUBLIC TIXML_USE_STL)
target_compile_options(web_tinyxml PRIVATE -w)
