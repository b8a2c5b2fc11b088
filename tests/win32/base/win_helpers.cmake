fig_add_test(base_win_helpers_test SOURCES win_helpers_test.cpp LIBS figwin WIN32_ONLY)
