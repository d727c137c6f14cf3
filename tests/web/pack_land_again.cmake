# SPDX-License-Identifier: MIT
# Packs the land raster again and fails unless its bytes are the committed file's.
execute_process(COMMAND ${NODE} ${SCRIPT} ${MODULES} ${OUTPUT} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "pack-land.mjs failed: ${packed}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${PACKED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${PACKED}: pack it again and commit it")
endif()
