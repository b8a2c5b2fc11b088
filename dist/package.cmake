# The Windows package (make dist): figmaker-<version>.zip in the build
# folder, holding one folder figmaker-<version>\ that a user unzips and
# starts figmaker.exe from. The sample data comes from the native build's
# generator (FIG_SAMPLEGEN), as for the GUI tests.
if(WIN32)
    set(FIG_DIST_NAME figmaker-${PROJECT_VERSION})
    set(FIG_DIST_ZIP ${CMAKE_BINARY_DIR}/${FIG_DIST_NAME}.zip)
    add_custom_target(dist
        COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make-package.sh ${FIG_DIST_ZIP}
                ${CMAKE_BINARY_DIR}/dist-stage/${FIG_DIST_NAME} ${FIG_SAMPLEGEN} ${CMAKE_STRIP}
                ${PROJECT_VERSION} ${CMAKE_CURRENT_LIST_DIR}/ReadMe.txt.in
                ${CMAKE_SOURCE_DIR}/pixel/include/blitcore.h
                $<TARGET_FILE:figmaker> $<TARGET_FILE:figtool> $<TARGET_FILE:blitcore>
                $<TARGET_LINKER_FILE:blitcore> ${CMAKE_BINARY_DIR}/lib/blitcore.def
        DEPENDS figmaker figtool blitcore
        VERBATIM)
endif()
