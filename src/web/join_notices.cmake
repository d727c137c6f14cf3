# Writes OUTPUT: the texts of INPUTS (a list of files under ROOT) one after another,
# each under a line that names it, for the page's notices.
set(text "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} contents)
  file(RELATIVE_PATH name ${ROOT} ${input})
  string(APPEND text "==== ${name}\n\n${contents}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
