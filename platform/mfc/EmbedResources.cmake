# Writes a C++ source that registers the resource script IN at start-up,
# as Windows builds a script into its program: the #include files the script
# names are written into its text, and the ICON and BITMAP files it names are
# carried as bytes (so the program shows them wherever it runs from).
# Run as: cmake -DIN=<script.rc> -DOUT=<file.cpp> -P EmbedResources.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode
get_filename_component(dir "${IN}" DIRECTORY)
file(READ "${IN}" text)

# #include "file" lines: the file's text in their place.
string(REGEX MATCHALL "#include[ \t]+\"[^\"]+\"" includes "${text}")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "#include[ \t]+\"([^\"]+)\"" "\\1" name "${line}")
  file(READ "${dir}/${name}" header)
  string(REPLACE "${line}" "${header}" text "${text}")
endforeach()

# ICON and BITMAP files: byte arrays.
string(REGEX MATCHALL "(ICON|BITMAP)[ \t]+[A-Za-z0-9_]+[ \t,]+\"[^\"]+\"" pictures "${text}")
set(arrays "")
set(entries "")
set(index 0)
set(seen "")
foreach(entry IN LISTS pictures)
  string(REGEX REPLACE ".*\"([^\"]+)\"" "\\1" name "${entry}")
  if(name IN_LIST seen OR IS_ABSOLUTE "${name}")
    continue()
  endif()
  list(APPEND seen "${name}")
  file(READ "${dir}/${name}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND arrays "static const unsigned char g_file${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", g_file${index}, sizeof(g_file${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()

string(MD5 tag "${text}")
string(SUBSTRING "${tag}" 0 8 tag)
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n"
  "#include \"platform/mfc/CResources.h\"\n"
  "namespace {\n"
  "${arrays}"
  "const mfc::ResourceScriptRegistrar g_resources_${tag}(R\"rc${tag}(${text})rc${tag}\", \"${dir}\", {\n"
  "${entries}"
  "});\n"
  "}  // namespace\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
