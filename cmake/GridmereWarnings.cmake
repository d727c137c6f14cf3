# SPDX-License-Identifier: MIT
# Compiler flags every Gridmere target links: strict warnings, and floating-point
# code generated exactly as written (no fused multiply-add, no fast-math, and every
# pow a call of the C library's pow: an optimising compiler otherwise turns
# pow(x, 2.0) into x * x, which differs from the library's pow in the last bit for a
# few arguments in a hundred thousand), since the conversions are compared bit for
# bit with an independent reference.
# Warnings are errors only where the project is developed (the dev and asan presets,
# CI): a user's newer compiler may warn about more and must not break a release build.
option(GRIDMERE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
# Where the project is developed also shadowed names and implicit conversions that may
# change a value or its sign.
option(GRIDMERE_STRICT_WARNINGS "Warn about shadowing and value-changing conversions" OFF)
add_library(gridmere_warnings INTERFACE)
target_compile_options(gridmere_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${GRIDMERE_STRICT_WARNINGS}>:-Wshadow -Wconversion -Wsign-conversion>
  $<$<BOOL:${GRIDMERE_WARNINGS_AS_ERRORS}>:-Werror>
  -ffp-contract=off -fno-fast-math -fno-builtin-pow)

# The same floating-point rule also for code that does not link the target above
# (third-party test mains, generated Qt sources).
add_compile_options(-ffp-contract=off -fno-builtin-pow)
