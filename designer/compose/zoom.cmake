# Zoom arithmetic of the main window's slider, buttons and percent text.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/zoom.cpp)
