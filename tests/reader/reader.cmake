fig_add_test(reader_test
    SOURCES lexer_test.cpp preproc_test.cpp include_cache_test.cpp folder_info_test.cpp
    LIBS figcore)

# A short fixed libFuzzer run over the seed corpus (the long runs are made by
# hand); the fuzzer adds what it finds to a fresh work folder in the build.
if(FIG_READER_FUZZ AND TARGET reader_fuzz)
    set(work ${CMAKE_BINARY_DIR}/tests/reader/fuzz-work)
    add_test(NAME reader_fuzz_smoke
        COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && exec '${FIG_READER_FUZZ}' -runs=10000 -seed=1 -timeout=20 '${work}' '${CMAKE_CURRENT_LIST_DIR}/corpus'")
    set_tests_properties(reader_fuzz_smoke PROPERTIES TIMEOUT 300)
endif()
