# picbase: pictures, PNG files, blits, files and character input; under
# Wine also the Win32 half (text, device contexts, registry, resources).
set(picbase_test_sources
    picbase_files_test.cpp
    picbase_dib_test.cpp
    picbase_blit_test.cpp
    picbase_png_test.cpp
    picbase_png_writer_test.cpp
    picbase_threads_test.cpp
    picbase_text_test.cpp
)
if(WIN32)
    enable_language(RC)
    list(APPEND picbase_test_sources picbase_win32_test.cpp picbase_test.rc)
endif()
fig_add_test(picbase_tests SOURCES ${picbase_test_sources} LIBS picbase)
# The hostile-PNG tests call the header scan that both codecs stand behind.
target_include_directories(picbase_tests PRIVATE ${CMAKE_SOURCE_DIR}/libs/picbase)
# Japanese literals are Shift-JIS bytes at run time, as in the designer.
target_compile_options(picbase_tests PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8 -fexec-charset=CP932>)

# A short fixed libFuzzer run of the PNG decoder over the seed corpus (the
# long runs are made by hand); what it finds goes to a fresh work folder.
if(FIG_PNG_FUZZ AND TARGET png_fuzz)
    set(work ${CMAKE_BINARY_DIR}/tests/libs/png-fuzz-work)
    add_test(NAME png_fuzz_smoke
        COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && exec '${FIG_PNG_FUZZ}' -runs=20000 -seed=1 -timeout=20 -max_len=4096 '${work}' '${CMAKE_CURRENT_LIST_DIR}/png_corpus'")
    set_tests_properties(png_fuzz_smoke PROPERTIES TIMEOUT 300)
endif()
