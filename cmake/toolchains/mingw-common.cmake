# Cross build for Windows with Debian's mingw-w64, for the target triple that
# the including toolchain file sets in _corvalin_triple. The posix thread
# variant of the compiler gives GoogleTest the std::mutex it needs; everything,
# winpthread included, is linked statically so that the programs need no DLL
# beyond the system's own.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${_corvalin_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_corvalin_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_corvalin_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_corvalin_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
