# The tray and window-manager hints need a real X server with a tray host: this test runs a second
# time on one.
lumetta_add_x11_test(${test_name}_x11 ${name})
