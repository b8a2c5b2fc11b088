# The dress dialogs' automatic folder names and folder-name check order.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dress_naming.cpp)
