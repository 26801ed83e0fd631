# Makes every generated asset again (tools/assets/make_all) into OUT and compares with the
# repository (SOURCE), as the scenes' check does:
#  - every file a maker writes must equal the committed one;
#  - every committed file of the asset folders must be one a maker writes: a file without a
#    maker is either made by hand (give it a maker) or stale (remove it).
# The shipped privacy text is made from docs/privacy-notice.txt by the build and checked by
# its own test.
include(${CMAKE_CURRENT_LIST_DIR}/../made_files.cmake)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SOURCE}/tools/assets/make_all ${OUT} ${SHIPPED_PICTURES} ${LOADSPOT} ${MAKE_MODELS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/assets/make_all failed (${rc})")
endif()
file(GLOB_RECURSE committed RELATIVE ${SOURCE}
     ${SOURCE}/assets/sounds/* ${SOURCE}/assets/textures/* ${SOURCE}/assets/shipped/*
     ${SOURCE}/assets/models/*
     ${SOURCE}/packaging/icons/*)
list(REMOVE_ITEM committed assets/shipped/loadspot/UserContent.txt)
compare_made_files(${OUT} ${SOURCE} "${committed}"
  "made files differ from the committed ones (run tools/assets/make_all . from the repository's root, under a display, and commit)"
  "committed assets no maker writes (give them a maker under tools/assets, or remove them)"
  assets)
