# Writes a C++ source that registers the resource script IN at start-up.
# Run as: cmake -DIN=<script.rc> -DOUT=<file.cpp> -P EmbedResources.cmake
file(READ "${IN}" text)
string(MD5 tag "${text}")
string(SUBSTRING "${tag}" 0 8 tag)
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n"
  "#include \"platform/mfc/CResources.h\"\n"
  "static mfc::ResourceScriptRegistrar g_resources_${tag}(R\"rc${tag}(${text})rc${tag}\");\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
