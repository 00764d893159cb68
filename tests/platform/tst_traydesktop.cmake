# The tray and window-manager hints need a real X server with a tray host: this
# test runs a second time on one made by scripts/xvfb-run-tray.
add_test(NAME ${test_name}_x11 COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-run-tray $<TARGET_FILE:${name}>)
set_tests_properties(${test_name}_x11 PROPERTIES LABELS ${area} TIMEOUT 120)
