# The designer's resource script as an object library, so figmaker.exe and
# the GUI test programs carry the very same templates and pictures.
# The manifest and the version come from the project's version; every
# program that carries these resources (the GUI tests too) runs with common
# controls 6.
if(WIN32)
    enable_language(RC)
    set(manifest ${CMAKE_BINARY_DIR}/generated/figmaker.exe.manifest)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/figmaker.exe.manifest.in ${manifest} @ONLY)
    add_library(figres OBJECT ${CMAKE_CURRENT_LIST_DIR}/figmaker.rc)
    target_include_directories(figres PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${FIG_VERSION_INCLUDE})
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/figmaker.rc PROPERTIES
        OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/app.ico;${CMAKE_CURRENT_LIST_DIR}/btn_check.png;${CMAKE_CURRENT_LIST_DIR}/resource.h;${manifest};${CMAKE_SOURCE_DIR}/cmake/version_info.rc;${CMAKE_BINARY_DIR}/generated/fig_version.h")
endif()
