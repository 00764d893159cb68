# The clicks on the charts run a second time on a real X server, where the pointer and the screen
# are the server's.
lumetta_add_x11_test(${test_name}_x11 ${name})
