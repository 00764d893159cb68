# Needs a real X server with a tray host, as the smoke run does.
include(${CMAKE_CURRENT_LIST_DIR}/tst_tray_smoke.cmake)
