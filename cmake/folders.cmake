# fig_add_folders(<root> <folder>...)
#
# Each source or test folder holds one <concern>.cmake fragment per concern
# instead of a CMakeLists.txt of its own. This includes the fragments of each
# listed folder under <root>, in name order. A listed folder that does not
# exist, or holds no fragment, stops the configuration: a folder that was
# moved or renamed must not silently drop its sources or tests.
#
# Fragments name their files relative to ${CMAKE_CURRENT_LIST_DIR}; sources
# given to fig_add_test without a folder are taken from there too.
macro(fig_add_folders root)
    foreach(_fig_folder ${ARGN})
        set(_fig_dir ${root}/${_fig_folder})
        if(NOT IS_DIRECTORY ${_fig_dir})
            message(FATAL_ERROR "fig_add_folders: no folder ${_fig_dir}")
        endif()
        file(GLOB _fig_fragments CONFIGURE_DEPENDS ${_fig_dir}/*.cmake)
        if(NOT _fig_fragments)
            message(FATAL_ERROR "fig_add_folders: no *.cmake fragment in ${_fig_dir}")
        endif()
        list(SORT _fig_fragments)
        foreach(_fig_fragment IN LISTS _fig_fragments)
            include(${_fig_fragment})
        endforeach()
    endforeach()
endmacro()
