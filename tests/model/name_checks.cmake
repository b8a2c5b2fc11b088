fig_add_test(name_checks_test SOURCES name_checks_test.cpp LIBS figcore)
