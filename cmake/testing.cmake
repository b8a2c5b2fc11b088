# Test helpers shared by every folder under tests/.
#
#   fig_add_test(NAME SOURCES file... [LIBS lib...] [NATIVE_ONLY] [WIN32_ONLY])
#
# Natively each GoogleTest case becomes a ctest test. Under Wine a process
# start costs about a second, so on win32 each program is one ctest test that
# runs all its cases in one process.

if(FIG_TESTS)
    if(WIN32)
        set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        # GoogleTest's own sources are not ours to keep free of warnings.
        foreach(t gtest gtest_main)
            target_compile_options(${t} PRIVATE -w)
        endforeach()
    else()
        find_package(GTest REQUIRED)
    endif()
    include(GoogleTest)
endif()

function(fig_add_test name)
    cmake_parse_arguments(T "NATIVE_ONLY;WIN32_ONLY" "" "SOURCES;LIBS" ${ARGN})
    if(T_NATIVE_ONLY AND WIN32)
        return()
    endif()
    if(T_WIN32_ONLY AND NOT WIN32)
        return()
    endif()
    # Sources without a folder belong to the fragment that adds the test.
    set(sources "")
    foreach(src IN LISTS T_SOURCES)
        if(NOT IS_ABSOLUTE "${src}" AND NOT src MATCHES "^\\$<")
            set(src ${CMAKE_CURRENT_LIST_DIR}/${src})
        endif()
        list(APPEND sources ${src})
    endforeach()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(WIN32)
        target_link_options(${name} PRIVATE -static)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            TIMEOUT 600
            ENVIRONMENT "FIG_SOURCE_DIR=${CMAKE_SOURCE_DIR};FIG_BINARY_DIR=${CMAKE_BINARY_DIR}")
    else()
        # The test environment goes through a launcher: a list-valued
        # ENVIRONMENT would be split apart by the test discovery.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
            "env;FIG_SOURCE_DIR=${CMAKE_SOURCE_DIR};FIG_BINARY_DIR=${CMAKE_BINARY_DIR}")
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
    endif()
endfunction()
