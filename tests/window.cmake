# The program's window mode end to end, off screen: `outpost --window --screenshot` writes a PNG.
# Leak checking is off for it: the software OpenGL driver unloads itself before the check runs.
add_test(NAME window_screenshot
         COMMAND outpost --window --screenshot ${CMAKE_CURRENT_BINARY_DIR}/window-screenshot.png --seconds 1
                 --log-level warning --data-dir ${CMAKE_CURRENT_BINARY_DIR}/window-screenshot-data/)
set_tests_properties(window_screenshot PROPERTIES TIMEOUT 120
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ASAN_OPTIONS=detect_leaks=0")
