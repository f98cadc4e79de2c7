# Broken content fails the build's tests: the program checks every file under content/.
add_test(NAME content_check COMMAND outpost --check-content ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(content_check PROPERTIES TIMEOUT 120)
