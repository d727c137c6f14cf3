# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks that the desktop finds the program,
# its entry and its icon in the hicolor theme, each PNG at the size its folder names.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(share "${PREFIX}/share")
foreach(path bin/gridmere bin/gridmere-cli share/applications/gridmere.desktop
             share/metainfo/example.gridmere.Gridmere.metainfo.xml
             share/icons/hicolor/scalable/apps/gridmere.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# A PNG's width and height are the two big-endian words after its signature and the
# IHDR chunk's length and type, 16 bytes in.
foreach(size 16 24 32 48 64 128 256)
  set(png "${share}/icons/hicolor/${size}x${size}/apps/gridmere.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "not installed: ${png}")
  endif()
  file(READ "${png}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 width)
  string(SUBSTRING "${header}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png} is ${width}x${height}, not ${size}x${size}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
