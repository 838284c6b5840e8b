# cmake -DOUT=<file.cpp> -DENTRIES=<name=path;...> -DSOURCE_DIR=<dir> -P embed.cmake
# Writes the executable's resource table. The assembler copies each file in whole with .incbin,
# so neither this script nor the compiler ever handles the bytes one by one: the cost does not
# grow with the files. Each file gets a zero byte after it, for readers of text. The sizes are
# written as constants, and each file takes exactly its size however it changes before the
# assembler reads it (vcl_add_resources makes the object depend on the files, so a change of
# the bytes alone is built again).

# A path as a string in the assembler's syntax, itself inside a C++ string literal.
function(asm_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\\\"${text}\\\"" PARENT_SCOPE)
endfunction()

# A text as a C++ string literal.
function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(asm "")
set(decls "")
set(table "")
set(index 0)
foreach(entry IN LISTS ENTRIES)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} name)
  math(EXPR start "${eq} + 1")
  string(SUBSTRING "${entry}" ${start} -1 path)
  file(SIZE "${path}" size)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${path}")
  asm_string(incpath "${path}")
  cxx_string(cname "${name}")
  cxx_string(crel "${rel}")
  set(sym "vcl_resource_data${index}")
  string(APPEND asm "    \".balign 16\\n\"\n    \"${sym}:\\n\"\n")
  if(size GREATER 0)
    string(APPEND asm "    \".incbin ${incpath}, 0, ${size}\\n\"\n")
  endif()
  string(APPEND asm "    \".org ${sym} + ${size}, 0\\n\"\n    \".byte 0\\n\"\n")
  string(APPEND decls "extern \"C\" const unsigned char ${sym}[];\n")
  string(APPEND table "    {${cname}, ${crel}, ${sym}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(body "#include \"vcl/Resources.h\"\n\n")
if(index GREATER 0)
  string(APPEND body "__asm__(\n    \".pushsection .rodata.vcl_resources,\\\"a\\\"\\n\"\n${asm}    \".popsection\\n\");\n\n")
  string(APPEND body "${decls}\nnamespace {\nconst vcl::Resource entries[] = {\n${table}};\n}  // namespace\n\n")
  set(first "entries")
else()
  set(first "nullptr")
endif()
string(APPEND body "extern const vcl::ResourceTable vcl_resource_table;\n")
string(APPEND body "extern const vcl::ResourceTable vcl_resource_table = {${first}, ${index}};\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
