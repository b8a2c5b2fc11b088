# Dynamic arrays, small helpers, rectangles, Shift-JIS text scans and the
# keys a text field keeps, the command line, the "temporary file, then
# replace" writer. Debug output has a half per platform.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dynarray.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debug_out.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_scan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replace_file.cpp)
if(WIN32)
    target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/debug_out_win32.cpp)
else()
    target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/debug_out_posix.cpp)
endif()
