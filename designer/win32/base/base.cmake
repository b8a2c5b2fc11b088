# What every window shares (the program's state, the message-box and
# file-dialog seams, window placement) and helpers over window texts, list
# boxes and dialog items (Win32).
target_sources(figwin PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/app_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_seams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win_helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wnd_place.cpp)
