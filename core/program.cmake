# Start-up, the main loop and exit, and the program itself.
add_library(vorelin_program ${CMAKE_CURRENT_LIST_DIR}/program.cpp)
target_link_libraries(vorelin_program PUBLIC vorelin_screens vorelin_core)

add_executable(vorelin ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vorelin PRIVATE vorelin_program vorelin_host)
