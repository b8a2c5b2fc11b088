# The editor pages (figwin).
if(WIN32)
    target_sources(figwin PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/chara_page.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dress_dialogs.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dress_page.cpp
        ${CMAKE_CURRENT_LIST_DIR}/save_page.cpp
        ${CMAKE_CURRENT_LIST_DIR}/export_options_dlg.cpp)
endif()
