# Two sessions of many menus read with OCR.
set_tests_properties(${test_name} PROPERTIES TIMEOUT 900)
