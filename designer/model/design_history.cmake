# The undo and redo history of a design, as snapshots of its file bytes.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/design_history.cpp)
