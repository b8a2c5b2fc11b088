# The Windows package as a user gets it: `make dist`'s zip, unzipped into a
# fresh Wine prefix; the designer started from the unzipped folder, and
# figtool check and export run from there.
if(WIN32)
    add_executable(dist_probe ${CMAKE_CURRENT_LIST_DIR}/dist_probe.cpp)
    target_include_directories(dist_probe PRIVATE ${CMAKE_SOURCE_DIR}/designer/win32/resources)
    target_link_options(dist_probe PRIVATE -static)
    # The zip is made by the dist target itself, once, before the test.
    add_test(NAME dist_zip COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target dist)
    set_tests_properties(dist_zip PROPERTIES FIXTURES_SETUP dist_zip TIMEOUT 300)
    add_test(NAME dist_package_test
        COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/dist_package_test.sh ${FIG_DIST_ZIP} $<TARGET_FILE:dist_probe>
                ${CMAKE_SOURCE_DIR}/cmake)
    set_tests_properties(dist_package_test PROPERTIES FIXTURES_REQUIRED dist_zip TIMEOUT 900)
endif()
