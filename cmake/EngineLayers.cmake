# Holds the engine's modules to their one-way order: a file of a module
# includes headers of its own module and of the modules below it, never of
# one above. Run by the build before the engine compiles:
#   cmake -DENGINE_DIR=engine -DMODULES=system,base,... -DSTAMP=file -P EngineLayers.cmake
# MODULES lists the modules from the bottom up.
string(REPLACE "," ";" MODULES "${MODULES}")
file(GLOB files ${ENGINE_DIR}/*/*.h ${ENGINE_DIR}/*/*.cpp)
set(wrong "")
foreach(file ${files})
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(module ${folder} NAME)
  list(FIND MODULES ${module} rank)
  if(rank LESS 0)
    string(APPEND wrong "\n  ${file}: module \"${module}\" has no place in the order")
    continue()
  endif()
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/[a-z]+/")
  foreach(line ${includes})
    string(REGEX REPLACE ".*\"engine/([a-z]+)/.*" "\\1" used ${line})
    list(FIND MODULES ${used} usedRank)
    if(usedRank GREATER rank OR usedRank LESS 0)
      string(APPEND wrong "\n  ${file}: ${module} includes ${used}: ${line}")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "Engine modules include only themselves and the modules below them "
    "(from the bottom: ${MODULES}):${wrong}")
endif()
file(TOUCH ${STAMP})
