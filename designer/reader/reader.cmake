# The definition-file reader: lexer, preprocessor, folder info files.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/lexer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preproc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/include_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/folder_info.cpp)
