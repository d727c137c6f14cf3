# Writes PAGE_DIR/sw.js from TEMPLATE: @PAGE_FILES@ becomes the FILES of PAGE_DIR (a
# comma-separated list) as JavaScript strings, @PAGE_VERSION@ a digest of them all, so
# that the service worker changes whenever any file it keeps does, and @OSTN15_VERSION@
# a digest of PAGE_DIR/OSTN15, the data it keeps apart.
string(REPLACE "," ";" FILES "${FILES}")
set(contents "")
set(PAGE_FILES "")
foreach(name IN LISTS FILES)
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND contents "${name}:${digest};")
  list(APPEND PAGE_FILES "'${name}'")
endforeach()
list(JOIN PAGE_FILES ", " PAGE_FILES)
string(SHA256 PAGE_VERSION "${contents}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
file(SHA256 ${PAGE_DIR}/${OSTN15} OSTN15_VERSION)
string(SUBSTRING ${OSTN15_VERSION} 0 16 OSTN15_VERSION)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
