# cmake -DOUT=<file> -DSECTION=<name> -DSOURCE=<folder text> -DFRAGMENTS=<f1|f2|...> -P ConcatIni.cmake
# Writes a comment naming SOURCE and the header [SECTION], then every fragment
# in the order given, into OUT (only when the result differs, so dependants do
# not rebuild for nothing).
set(text "; Made from ${SOURCE} at build time (UTF-8).\n[${SECTION}]\n")
string(REPLACE "|" ";" fragments "${FRAGMENTS}")
foreach(f IN LISTS fragments)
  file(READ "${f}" piece)
  string(APPEND text "${piece}")
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
endforeach()
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
