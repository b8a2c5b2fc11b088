# Accessory layers, the depth list's rules and the pictures of dresses and
# accessories (portable).
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/accessory_layers.cpp)
