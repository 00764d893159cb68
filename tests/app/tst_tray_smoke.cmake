# The smoke run needs a real X server with a tray host: it runs a second time on one.
lumetta_add_x11_test(${test_name}_x11 ${name})
