# Compiler flags every Gridmere target links: strict warnings, and floating-point
# code generated exactly as written (no fused multiply-add, no fast-math), since
# the conversions are compared bit for bit with an independent reference.
add_library(gridmere_warnings INTERFACE)
target_compile_options(gridmere_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -ffp-contract=off -fno-fast-math)

# The same floating-point rule also for code that does not link the target above
# (third-party test mains, generated Qt sources).
add_compile_options(-ffp-contract=off)
