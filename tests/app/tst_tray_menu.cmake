# The menu popped up from the tray icon runs a second time on a real X server with a tray host.
lumetta_add_x11_test(${test_name}_x11 ${name})
