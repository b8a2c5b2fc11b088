# Windows-only checks of the platform the win32 build runs on.
fig_add_test(platform_test
    SOURCES dll_exports_test.cpp codepage_test.cpp version_resource_test.cpp
    LIBS version
    WIN32_ONLY)
if(WIN32)
    add_dependencies(platform_test blitcore figmaker figtool)
    target_compile_definitions(platform_test PRIVATE FIG_PROJECT_VERSION="${PROJECT_VERSION}")
endif()
