fig_add_test(compose_zoom_test SOURCES zoom_test.cpp LIBS figcore)
