fig_add_test(dirkit_test SOURCES dirkit_paths_test.cpp dirkit_folders_test.cpp dirkit_cp932_test.cpp LIBS dirkit)
fig_add_test(dirkit_chooser_test SOURCES dirkit_chooser_test.cpp LIBS dirkit WIN32_ONLY)
