# The export's portable half: picture paths, the macro list, the path label
# fitting, the job that writes a whole export, the composer that draws
# its pictures, the export options (subset, layout, scaled and trimmed
# sprites, the sprite manifest) and the message at an export's end.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/composer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_paths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_design.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_done.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_folders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_job.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_staging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fit_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/macro_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_manifest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_export.cpp)
# The job encodes on worker threads.
find_package(Threads REQUIRED)
target_link_libraries(figcore PUBLIC Threads::Threads)
