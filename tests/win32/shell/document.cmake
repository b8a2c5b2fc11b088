# The title, the document path and the dialog seams (Win32, no data needed).
fig_add_test(document_test WIN32_ONLY SOURCES ${CMAKE_CURRENT_LIST_DIR}/document_test.cpp LIBS figwin)
