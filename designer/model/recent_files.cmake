# The ﾌｧｲﾙ menu's list of recent designs.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/recent_files.cpp)
