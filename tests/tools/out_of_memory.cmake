# Memory running out at every allocation of a load, an open and an export:
# the test program wraps the C heap at link time (natively, where the part
# set it needs is generated) and replaces operator new.
if(TARGET samplegen_lib AND NOT WIN32)
    fig_add_test(out_of_memory_test SOURCES out_of_memory_test.cpp LIBS figcore samplegen_lib)
    target_link_options(out_of_memory_test PRIVATE
        -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
endif()
