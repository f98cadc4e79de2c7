# The content loader's fuzz target: built for `make fuzz` (OUTPOST_FUZZ) and, for a short smoke
# run under CTest, in the sanitizer build.
if(OUTPOST_FUZZ OR OUTPOST_SANITIZE)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
endif()
