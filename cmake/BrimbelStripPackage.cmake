# Run by CPack once the files are staged (CPACK_PRE_BUILD_SCRIPTS): the staged program loses the
# sections a Debian package does not ship.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/brimbel"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/games/brimbel")
if(NOT programs)
  message(FATAL_ERROR "no games/brimbel under ${CPACK_TEMPORARY_INSTALL_DIRECTORY} to strip")
endif()
# The build's own strip (a cross build's strips the target's programs), else the one on the PATH.
set(strip strip)
if(CPACK_BRIMBEL_STRIP)
  set(strip ${CPACK_BRIMBEL_STRIP})
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${strip} --strip-all --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()
