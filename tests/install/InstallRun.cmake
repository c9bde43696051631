# Installs the build into a fresh prefix, moves the prefix elsewhere, and
# runs the installed game headless from an unrelated folder: it must find
# its libraries and assets beside itself and reach the main menu.
# Usage: cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallRun.cmake
foreach(var BUILD_DIR WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} not set")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(moved ${WORK_DIR}/moved)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

file(RENAME ${prefix} ${moved})
foreach(file
    bin/blockrise
    share/blockrise/assets/tesk_data.xml
    share/blockrise/assets/game.plist
    share/blockrise/assets/fonts/Arial.ttf
    share/applications/blockrise.desktop
    share/icons/hicolor/256x256/apps/blockrise.png)
  if(NOT EXISTS ${moved}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(WRITE ${elsewhere}/script.txt "at 30 dump ${elsewhere}/tree.json\nat 31 quit\n")
execute_process(COMMAND ${moved}/bin/blockrise --headless --seed 1 --data-dir ${elsewhere}/data
    --script ${elsewhere}/script.txt --log ${elsewhere}/run.log
  WORKING_DIRECTORY ${elsewhere}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${status}):\n${out}")
endif()

file(READ ${elsewhere}/run.log log)
string(FIND "${log}" "assets from \"${moved}/share/blockrise/assets\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed game did not use its own assets:\n${log}")
endif()
foreach(complaint "no level file" "cannot" "missing")
  string(FIND "${log}" "${complaint}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "the installed game logged \"${complaint}\":\n${log}")
  endif()
endforeach()
file(READ ${elsewhere}/tree.json tree)
string(FIND "${tree}" "\"class\": \"MainMenuScene\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed game did not reach the main menu")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
