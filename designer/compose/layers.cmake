# Layer tree, layer images with the image cache and the loader's work, the
# preview's composition and view arithmetic (portable); the preview window
# with its loader thread (Win32).
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layer_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preview.cpp)
if(WIN32)
    target_sources(figwin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/preview_wnd.cpp)
endif()
