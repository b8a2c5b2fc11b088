# The character model: colour groups and store, layer tree and paint order,
# recolour table and the load requests of each part (portable).
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/character_model.cpp)
