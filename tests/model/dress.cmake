fig_add_test(dress_test SOURCES dress_test.cpp LIBS figcore)
