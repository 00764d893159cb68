# Reading the pointer and the screen runs a second time on a real X server, split into two monitors
# side by side.
lumetta_add_x11_test(${test_name}_x11 ${name})
set_property(TEST ${test_name}_x11 APPEND PROPERTY ENVIRONMENT "LUMETTA_XVFB_MONITORS=2")
