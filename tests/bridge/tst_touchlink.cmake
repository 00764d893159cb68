# The touchlink port is fixed, so every test binding it takes turns.
set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK port30000)
