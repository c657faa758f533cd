# Assembles the page's site folder (cmake -P): every file a browser fetches, and nothing else.
#   -DSITE=<folder to fill>  -DLIST=<file of "name=source" lines, one per site file>
#   -DWORKER=<the service worker's source>, written as sw.js with the files above and their
#   SHA-256, and a cache name made from them: any change to the site is a new worker, which the
#   browser picks up on the next visit.
#   [-DNODE=<node> -DPRECOMPRESS=<web/precompress.mjs> -DFORMS=<its cache folder>]: brotli and
#   gzip forms beside the files that compress, for the server to send.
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
  string(APPEND precache "  \"${name}\": \"${sum}\",\n")
endforeach()
string(SHA256 build_hash "${contents}")
string(SUBSTRING "${build_hash}" 0 16 BRIMBEL_SITE_BUILD)
set(BRIMBEL_SITE_FILES "${precache}")
configure_file("${WORKER}" "${next}/sw.js" @ONLY)
list(APPEND names sw.js)

# The folder is whole here: steps on every file of the site (`names`, in `next`) go below, before
# the swap. The compressed forms the server sends are made in the new folder, so they swap in
# with it (they are not site files of their own: the worker keeps what the server decoded).
if(PRECOMPRESS)
  execute_process(COMMAND "${NODE}" "${PRECOMPRESS}" "${next}" --cache "${FORMS}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "site: precompressing failed: ${said}")
  endif()
endif()

file(REMOVE_RECURSE "${SITE}")
file(RENAME "${next}" "${SITE}")
list(LENGTH names count)
message(STATUS "site: ${count} files in ${SITE}")
