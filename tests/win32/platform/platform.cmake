# Windows-only checks of the platform the win32 build runs on.
fig_add_test(platform_test
    SOURCES dll_exports_test.cpp codepage_test.cpp
    WIN32_ONLY)
if(WIN32)
    add_dependencies(platform_test blitcore)
endif()
