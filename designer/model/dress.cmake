# Dress and accessory records and the DRESS page's accessory slots.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dress.cpp)
