# Writes a C++ source that holds a file's bytes as an array:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAMESPACE=<ns> -DNAME=<array> -P EmbedFile.cmake
# The source defines `const uint8_t NAME[]` and `const size_t NAME##Size` in the namespace.
file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _length)
math(EXPR _size "${_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" _bytes "${_bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by cmake/EmbedFile.cmake.\n#include <cstddef>\n#include <cstdint>\n\nnamespace ${NAMESPACE} {\n\nextern const uint8_t ${NAME}[];\nextern const size_t ${NAME}Size;\nconst uint8_t ${NAME}[] = {\n${_bytes}\n};\nconst size_t ${NAME}Size = ${_size};\n\n}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
