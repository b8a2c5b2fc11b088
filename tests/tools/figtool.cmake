fig_add_test(figtool_test SOURCES figtool_test.cpp LIBS figtool_lib)
if(NOT WIN32)
    add_test(NAME figtool_cli COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/figtool_cli.sh $<TARGET_FILE:figtool>)
endif()
fig_add_test(figtool_show_test SOURCES figtool_show_test.cpp LIBS figtool_lib)
target_include_directories(figtool_show_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/model)
# The headless export over the generated sample data and its demo design.
if(TARGET samplegen_lib)
    fig_add_test(figtool_export_test SOURCES figtool_export_test.cpp LIBS figtool_lib samplegen_lib)
    fig_add_test(figtool_export_options_test SOURCES figtool_export_options_test.cpp
                 LIBS figtool_lib samplegen_lib)
endif()

# The contact sheet over the generated sample data: natively written by the
# test itself, under Wine the GUI tests' generated folder.
if(WIN32)
    include(${CMAKE_SOURCE_DIR}/tests/win32/shell/sample_data.cmake.inc)
    fig_add_test(figtool_sheet_test SOURCES figtool_sheet_test.cpp LIBS figtool_lib)
    fig_gui_test(figtool_sheet_test)
else()
    fig_add_test(figtool_sheet_test SOURCES figtool_sheet_test.cpp LIBS figtool_lib samplegen_lib)
endif()
target_compile_definitions(figtool_sheet_test PRIVATE FIGTOOL_PROGRAM="$<TARGET_FILE:figtool>")
add_dependencies(figtool_sheet_test figtool)
# Japanese literals are Shift-JIS bytes at run time, as in the data.
target_compile_options(figtool_sheet_test PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932)

# The export options from outside the program: every sprites.json validated
# against docs/sprites.schema.json with Debian's python3-jsonschema (the
# set-up installs it), each trimmed picture placed back at its box.
if(NOT WIN32 AND TARGET samplegen)
    add_test(NAME sprite_manifest_check
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/sprite_manifest_check.py $<TARGET_FILE:figtool>
                     $<TARGET_FILE:samplegen> ${CMAKE_SOURCE_DIR}/docs/sprites.schema.json
                     ${CMAKE_BINARY_DIR}/tests/tools/sprite_manifest_check)
    set_tests_properties(sprite_manifest_check PROPERTIES TIMEOUT 300)
endif()
