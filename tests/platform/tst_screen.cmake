# Reading the pointer and the screen runs a second time on a real X server.
lumetta_add_x11_test(${test_name}_x11 ${name})
