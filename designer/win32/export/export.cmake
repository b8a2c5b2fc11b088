# The export's Win32 half: the progress dialog, the worker that drives the
# pages, the path label and the macro list of the running designer (figwin).
if(WIN32)
    target_sources(figwin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/export_dlg.cpp)
endif()
