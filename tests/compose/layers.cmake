# Layer tree, layer images and loader, preview composition and arithmetic;
# the preview window under Wine.
find_package(Threads REQUIRED)
fig_add_test(compose_layer_test SOURCES layer_test.cpp LIBS figcore)
fig_add_test(compose_layer_image_test SOURCES layer_image_test.cpp LIBS figcore Threads::Threads)
fig_add_test(compose_preview_test SOURCES preview_test.cpp LIBS figcore)
