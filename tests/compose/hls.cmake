fig_add_test(compose_hls_test SOURCES hls_test.cpp LIBS figcore)
