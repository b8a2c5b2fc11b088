# The application shell (figwin) and the program figmaker.exe.
if(WIN32)
    target_sources(figwin PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/app_main.cpp
        ${CMAKE_CURRENT_LIST_DIR}/document.cpp
        ${CMAKE_CURRENT_LIST_DIR}/main_dlg.cpp
        ${CMAKE_CURRENT_LIST_DIR}/recent_menu.cpp
        ${CMAKE_CURRENT_LIST_DIR}/version_dlg.cpp)
    target_include_directories(figwin PUBLIC ${CMAKE_SOURCE_DIR}/designer/win32/resources)

    add_executable(figmaker WIN32 ${CMAKE_CURRENT_LIST_DIR}/winmain.cpp $<TARGET_OBJECTS:figres>)
    target_link_libraries(figmaker PRIVATE figwin)
    target_link_options(figmaker PRIVATE -static)
endif()
