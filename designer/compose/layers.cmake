# Layer tree, layer images with the image cache and the loader's work, the
# preview's composition and view arithmetic.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layer_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preview.cpp)
