# Picture files of the CHARA page's parts (portable).
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/chara_files.cpp)
