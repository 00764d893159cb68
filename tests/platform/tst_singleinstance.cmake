# Starts tst_applicationmain as the copies of the program.
add_dependencies(${name} tst_applicationmain)
