fig_add_test(chara_files_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/chara_files_test.cpp LIBS figcore)
