# Windows, i686: Corvalin.exe built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(_corvalin_triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
