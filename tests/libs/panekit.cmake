# panekit under Wine: the colour dialog, the scroll position helper and the
# window classes Control_Init registers.
fig_add_test(panekit_test WIN32_ONLY SOURCES ${CMAKE_CURRENT_LIST_DIR}/panekit_test.cpp LIBS panekit)

# The TileView list as its parent drives it.
fig_add_test(panekit_tile_view_test WIN32_ONLY SOURCES ${CMAKE_CURRENT_LIST_DIR}/panekit_tile_view_test.cpp LIBS panekit)
