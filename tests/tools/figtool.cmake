fig_add_test(figtool_test SOURCES figtool_test.cpp LIBS figtool_lib)
