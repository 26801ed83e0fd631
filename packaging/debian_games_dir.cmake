# Run by CPack after it installed the files and before it packs them: the Debian package has
# the program in /usr/games.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/loadspot"
                             "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/loadspot")
  foreach(program ${programs})
    get_filename_component(usr "${program}/../.." ABSOLUTE)
    file(MAKE_DIRECTORY "${usr}/games")
    file(RENAME "${program}" "${usr}/games/loadspot")
    file(GLOB left "${usr}/bin/*")
    if(NOT left)
      file(REMOVE_RECURSE "${usr}/bin")
    endif()
  endforeach()
  if(NOT programs)
    message(FATAL_ERROR "usr/bin/loadspot not found under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  endif()
endif()
