# The preview window procedure and its loader thread (Win32).
target_sources(figwin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/preview_wnd.cpp)
