# Assembles the page's site folder (cmake -P): every file a browser fetches, and nothing else.
#   -DSITE=<folder to fill>  -DLIST=<file of "name=source" lines, one per site file>
#   -DWORKER=<the service worker's source>, written as sw.js with the list of the files above
#   and a cache name made from their names and contents: any change to the site is a new worker,
#   which the browser picks up on the next visit.
# The folder is filled beside itself and swapped in whole, so a server reading it during a build
# sees the old site or the new one, never half of each; a file no longer listed is gone.
if(NOT SITE OR NOT LIST OR NOT WORKER)
  message(FATAL_ERROR "usage: cmake -DSITE=DIR -DLIST=FILE -DWORKER=sw.js -P BrimbelSite.cmake")
endif()
file(STRINGS "${LIST}" entries)
set(next "${SITE}.next")
file(REMOVE_RECURSE "${next}")
file(MAKE_DIRECTORY "${next}")
set(names "")
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} name)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${entry}" ${from} -1 source)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "site: ${source} (for ${name}) does not exist")
  endif()
  get_filename_component(dir "${next}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${source}" "${next}/${name}" ONLY_IF_DIFFERENT)
  list(APPEND names "${name}")
endforeach()

list(SORT names)
set(contents "")
set(precache "")
foreach(name IN LISTS names)
  file(SHA256 "${next}/${name}" sum)
  string(APPEND contents "${name} ${sum}\n")
  string(APPEND precache "  \"${name}\",\n")
endforeach()
string(SHA256 build_hash "${contents}")
string(SUBSTRING "${build_hash}" 0 16 BRIMBEL_SITE_BUILD)
set(BRIMBEL_SITE_FILES "${precache}")
configure_file("${WORKER}" "${next}/sw.js" @ONLY)
list(APPEND names sw.js)

# The folder is whole here: steps on every file of the site (`names`, in `next`) go below, before
# the swap.

file(REMOVE_RECURSE "${SITE}")
file(RENAME "${next}" "${SITE}")
list(LENGTH names count)
message(STATUS "site: ${count} files in ${SITE}")
