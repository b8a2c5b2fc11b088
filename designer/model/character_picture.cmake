# Character pictures composed without a window, through the preview's code.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/character_picture.cpp)
