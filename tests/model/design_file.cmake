fig_add_test(design_file_test SOURCES design_file_test.cpp LIBS figcore)
