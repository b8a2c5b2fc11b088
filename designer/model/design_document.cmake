# The design document: the live state of the design, its edits, view and
# in-memory undo (portable).
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/design_document.cpp)
