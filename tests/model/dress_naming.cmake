# The dress dialogs' automatic folder names and folder-name check order.
fig_add_test(dress_naming_test SOURCES dress_naming_test.cpp LIBS figcore)
