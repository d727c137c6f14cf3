# SPDX-License-Identifier: MIT
# What an emscripten build needs beyond its toolchain file. Debian's emcc runs its
# JavaScript optimizer with node, which finds Debian's acorn only through NODE_PATH;
# every link sets it, so that no one has to.
find_path(GRIDMERE_NODE_MODULES acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${GRIDMERE_NODE_MODULES})
