# The Debian package, made by `cpack -G DEB` in a Release build folder:
# corvalin_VERSION_amd64.deb with both programs and what data/ installs.
set(CPACK_PACKAGE_NAME corvalin)
set(CPACK_PACKAGE_VENDOR "The Corvalin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show the x264 and x265 settings written into video streams")
set(CPACK_PACKAGE_DESCRIPTION
    "The x264 and x265 encoders write their settings into every stream they make.
Corvalin finds that text in raw H.264 and HEVC streams, MP4, MOV, Matroska,
WebM, MPEG-TS, M2TS and AVI files, or takes it pasted, and shows it one
parameter per line, to read, compare and copy. It only ever reads files.
.
This package holds the window program corvalin and the command-line tool
corvalin-cli, which prints the same entries for scripts.")
set(CPACK_PACKAGE_CONTACT "Corvalin maintainers <maintainers@users.noreply.c-seed-89cf5edd.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/corvalin/corvalin")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
