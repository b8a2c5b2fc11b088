fig_add_test(reader_test
    SOURCES lexer_test.cpp preproc_test.cpp folder_info_test.cpp
    LIBS figcore)
