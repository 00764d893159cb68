# Run by `cmake --install`: writes the launcher entry with the full path of the program in the
# prefix being installed to, which may differ from the one the build was configured with.
# In: LUMETTA_DESKTOP_ENTRY_IN, LUMETTA_DESKTOP_ENTRY, LUMETTA_BINDIR (and CMAKE_INSTALL_PREFIX).
cmake_path(ABSOLUTE_PATH LUMETTA_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE bindir)
set(exec "${bindir}/lumetta")
string(REPLACE "%" "%%" exec "${exec}")
# A path with characters a shell would read is one quoted argument, with the quoting's escapes;
# then every backslash is doubled, as in any string value of a desktop entry.
if(NOT exec MATCHES "^[A-Za-z0-9/._+,:@-]+$")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" LUMETTA_DESKTOP_EXEC "${exec}")
configure_file("${LUMETTA_DESKTOP_ENTRY_IN}" "${LUMETTA_DESKTOP_ENTRY}" @ONLY)
