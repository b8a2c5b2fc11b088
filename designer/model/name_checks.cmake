# The checks of folder and character names.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/name_checks.cpp)
