# Installs the built program into temporary prefixes.
add_dependencies(${name} lumetta)
target_compile_definitions(${name} PRIVATE LUMETTA_CMAKE_COMMAND="${CMAKE_COMMAND}")
