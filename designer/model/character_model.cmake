# The character model: colour groups and store, layer tree and paint order,
# recolour table, the load requests of each part, and a layer tree that
# follows the model (portable).
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/character_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/character_follow.cpp)
