# picbase: pictures, PNG files, blits, files and character input; under
# Wine also the Win32 half.
set(picbase_test_sources
    picbase_files.cpp
    picbase_dib.cpp
    picbase_blit.cpp
    picbase_png.cpp
    picbase_png_writer.cpp
)
fig_add_test(picbase_tests SOURCES ${picbase_test_sources} LIBS picbase)
