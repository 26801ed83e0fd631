# Makes every generated asset again (tools/assets/make_all) into OUT and compares with the
# repository (SOURCE), as the scenes' check does:
#  - every file a maker writes must equal the committed one;
#  - every committed file of the asset folders must be one a maker writes: a file without a
#    maker is either made by hand (give it a maker) or stale (remove it).
# The shipped privacy text is made from docs/privacy-notice.txt by the build and checked by
# its own test.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SOURCE}/tools/assets/make_all ${OUT} ${SHIPPED_PICTURES} ${LOADSPOT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/assets/make_all failed (${rc})")
endif()
file(GLOB_RECURSE generated RELATIVE ${OUT} ${OUT}/*)
set(differ "")
foreach(f ${generated})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${SOURCE}/${f} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    list(APPEND differ ${f})
  endif()
endforeach()

file(GLOB_RECURSE committed RELATIVE ${SOURCE}
     ${SOURCE}/assets/sounds/* ${SOURCE}/assets/textures/* ${SOURCE}/assets/shipped/*
     ${SOURCE}/packaging/icons/*)
list(REMOVE_ITEM committed assets/shipped/loadspot/UserContent.txt)
set(stale "")
foreach(f ${committed})
  if(NOT EXISTS ${OUT}/${f})
    list(APPEND stale ${f})
  endif()
endforeach()

if(differ OR stale)
  set(text "")
  if(differ)
    string(REPLACE ";" "\n  " list "${differ}")
    string(APPEND text "made files differ from the committed ones (run tools/assets/make_all . from the repository's root, under a display, and commit):\n  ${list}\n")
  endif()
  if(stale)
    string(REPLACE ";" "\n  " list "${stale}")
    string(APPEND text "committed assets no maker writes (give them a maker under tools/assets, or remove them):\n  ${list}\n")
  endif()
  message(NOTICE "${text}")
  message(FATAL_ERROR "the committed assets are not their makers' output")
endif()
list(LENGTH generated n)
message(STATUS "${n} made assets match, none without a maker")
