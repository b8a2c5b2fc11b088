# The designer's resource script as an object library, so figmaker.exe and
# the GUI test programs carry the very same templates and pictures.
if(WIN32)
    enable_language(RC)
    add_library(figres OBJECT ${CMAKE_CURRENT_LIST_DIR}/figmaker.rc)
    target_include_directories(figres PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/figmaker.rc PROPERTIES
        OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/app.ico;${CMAKE_CURRENT_LIST_DIR}/btn_check.png;${CMAKE_CURRENT_LIST_DIR}/resource.h")
endif()
