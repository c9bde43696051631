# The phone libraries must not need SDL (window, renderer, mixer, image or
# font add-ons): nothing of it among the libraries they load, directly or
# not (ldd), and no SDL symbol left for the loader to find (nm).
# cmake -DLIBRARIES="a.so;b.so" -P NoDesktopLibraries.cmake
cmake_minimum_required(VERSION 3.20)
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ldd ${library} OUTPUT_VARIABLE loaded RESULT_VARIABLE ldd_failed)
  if(ldd_failed)
    message(FATAL_ERROR "ldd ${library} failed")
  endif()
  string(REGEX MATCHALL "libSDL[^ \t\n]*" sdl_libraries "${loaded}")
  if(sdl_libraries)
    message(FATAL_ERROR "${library} loads ${sdl_libraries}")
  endif()
  execute_process(COMMAND nm -D --undefined-only ${library} OUTPUT_VARIABLE undefined RESULT_VARIABLE nm_failed)
  if(nm_failed)
    message(FATAL_ERROR "nm ${library} failed")
  endif()
  string(REGEX MATCHALL "[ \t](SDL_|Mix_|IMG_|TTF_)[A-Za-z0-9_]*" sdl_symbols "${undefined}")
  if(sdl_symbols)
    message(FATAL_ERROR "${library} needs ${sdl_symbols}")
  endif()
  message(STATUS "${library}: no SDL library, no SDL symbol")
endforeach()
