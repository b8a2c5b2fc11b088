fig_add_test(dirkit_test SOURCES dirkit_paths_test.cpp dirkit_folders_test.cpp dirkit_cp932_test.cpp LIBS dirkit)
fig_add_test(dirkit_chooser_test SOURCES dirkit_chooser_test.cpp LIBS dirkit WIN32_ONLY)
# Folder choosers of two programs at once may disturb each other's tree.
if(TEST dirkit_chooser_test)
    set_property(TEST dirkit_chooser_test APPEND PROPERTY RESOURCE_LOCK folder_chooser)
endif()
