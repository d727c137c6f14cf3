# SPDX-License-Identifier: MIT
# Writes PAGE_DIR/sw.js from TEMPLATE: @PAGE_FILES@ and @LATER_FILES@ become the FILES
# and the LATER files of PAGE_DIR (comma-separated lists) as JavaScript strings,
# @PAGE_VERSION@ a digest of them all, so that the service worker changes whenever any
# file it keeps does, @FILE_DIGESTS@ each file's SHA-256 (the page's address that of
# index.html), and @OSTN15_VERSION@ and @OSGM15_VERSION@ digests of PAGE_DIR/OSTN15 and
# PAGE_DIR/OSGM15, the data it keeps apart.
set(contents "")
file(SHA256 ${PAGE_DIR}/index.html index_digest)
set(digests "'./': '${index_digest}'")
foreach(list IN ITEMS FILES LATER)
  string(REPLACE "," ";" names "${${list}}")
  set(strings "")
  foreach(name IN LISTS names)
    file(SHA256 ${PAGE_DIR}/${name} digest)
    string(APPEND contents "${name}:${digest};")
    string(APPEND digests ",\n  '${name}': '${digest}'")
    list(APPEND strings "'${name}'")
  endforeach()
  list(JOIN strings ", " ${list}_STRINGS)
endforeach()
set(PAGE_FILES "${FILES_STRINGS}")
set(LATER_FILES "${LATER_STRINGS}")
set(FILE_DIGESTS "${digests}")
string(SHA256 PAGE_VERSION "${contents}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
foreach(data IN ITEMS OSTN15 OSGM15)
  file(SHA256 ${PAGE_DIR}/${${data}} ${data}_VERSION)
  string(SUBSTRING ${${data}_VERSION} 0 16 ${data}_VERSION)
endforeach()
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
