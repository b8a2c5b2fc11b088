# The parts catalogue.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
