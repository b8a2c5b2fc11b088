# The design file: its primitives, the character record, header and saving.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/record_io.cpp
    ${CMAKE_CURRENT_LIST_DIR}/character.cpp
    ${CMAKE_CURRENT_LIST_DIR}/design_file.cpp)
