fig_add_test(recent_files_test SOURCES recent_files_test.cpp LIBS figcore)
