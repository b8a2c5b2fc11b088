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
# Japanese literals are Shift-JIS bytes at run time, as in the designer.
target_compile_options(picbase_tests PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8 -fexec-charset=CP932>)
