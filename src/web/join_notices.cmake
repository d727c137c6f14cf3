# SPDX-License-Identifier: MIT
# Writes OUTPUT: the texts of INPUTS (a list of files under ROOT, the sources, or VENDOR,
# the page's npm libraries) one after another, each under a line that names it, for the
# page's notices.
set(text "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} contents)
  string(FIND ${input} ${VENDOR} vendored)
  if(vendored EQUAL 0)
    file(RELATIVE_PATH name ${VENDOR} ${input})
  else()
    file(RELATIVE_PATH name ${ROOT} ${input})
  endif()
  string(APPEND text "==== ${name}\n\n${contents}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
