# The screenshots are taken a second time on a real X server made by scripts/xvfb-run-tray; that
# run reports itself skipped where Xvfb is not installed.
add_test(NAME ${test_name}_x11
  COMMAND bash -c "command -v Xvfb >/dev/null || exit 77; exec \"$0\" \"$@\""
          ${PROJECT_SOURCE_DIR}/scripts/xvfb-run-tray $<TARGET_FILE:${name}>)
set_tests_properties(${test_name}_x11 PROPERTIES LABELS ${area} TIMEOUT 120 SKIP_RETURN_CODE 77)
