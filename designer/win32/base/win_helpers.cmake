# Helpers over window texts, list boxes and dialog items (Win32).
target_sources(figwin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win_helpers.cpp)
