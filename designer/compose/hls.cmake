# HLS colour model and recolour palette. Its results are fixed to the byte:
# no fused multiply-add may change the rounding.
target_sources(figcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hls.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/hls.cpp TARGET_DIRECTORY figcore
    PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
