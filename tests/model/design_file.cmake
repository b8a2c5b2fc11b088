fig_add_test(design_file_test SOURCES design_file_test.cpp LIBS figcore)

# A short fixed libFuzzer run of the design reader over the seed corpus of
# real design files (new.tav: a new design; many.tav: missing parts, odd
# output marks and more accessories than slots; demo.tav: the sample demo).
if(FIG_DESIGN_FUZZ AND TARGET design_fuzz)
    set(work ${CMAKE_BINARY_DIR}/tests/model/fuzz-work)
    add_test(NAME design_fuzz_smoke
        COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && exec '${FIG_DESIGN_FUZZ}' -runs=10000 -seed=1 -timeout=20 '${work}' '${CMAKE_CURRENT_LIST_DIR}/corpus'")
    set_tests_properties(design_fuzz_smoke PROPERTIES TIMEOUT 300)
endif()
