fig_add_test(base_dynarray_test SOURCES dynarray_test.cpp LIBS figcore)
fig_add_test(base_helpers_test SOURCES helpers_test.cpp LIBS figcore)
fig_add_test(base_text_scan_test SOURCES text_scan_test.cpp LIBS figcore)
