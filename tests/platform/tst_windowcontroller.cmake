# Quits the main routine of tst_applicationmain with windows open.
add_dependencies(${name} tst_applicationmain)
