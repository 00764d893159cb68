# The pointer in open menus and their submenus runs a second time on a real X server.
lumetta_add_x11_test(${test_name}_x11 ${name})
