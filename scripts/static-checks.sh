#!/bin/sh
# SPDX-License-Identifier: MIT
# Static checks over the sources of a configured build: the layout of every C++
# file against .clang-format, clang-tidy with the project's .clang-tidy, and
# cppcheck. Fails on any finding.
#
#   scripts/static-checks.sh [build-dir]      (default build/dev, configured first)
#
# Only our own translation units are checked (src/, tests/, bench/, python/); the sources a
# build generates (Qt's moc and resources) and third-party code are left out.
set -eu

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "${1:-$source_dir/build/dev}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The compile commands of our own files only, for both tools.
python3 - "$source_dir" "$build_dir/compile_commands.json" "$work/compile_commands.json" <<'PY'
import json, os, sys
source, commands, out = sys.argv[1], sys.argv[2], sys.argv[3]
ours = tuple(os.path.join(source, d) + os.sep for d in ("src", "tests", "bench", "python"))
keep = [e for e in json.load(open(commands))
        if os.path.join(e["directory"], e["file"]).startswith(ours)]
json.dump(keep, open(out, "w"), indent=1)
PY
python3 -c 'import json, sys
for e in json.load(open(sys.argv[1])): print(e["file"])' "$work/compile_commands.json" \
  > "$work/files"

jobs="$(nproc 2>/dev/null || echo 2)"
status=0

echo "== clang-format"
if ! (cd "$source_dir" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror); then
  status=1
fi

echo "== clang-tidy ($(wc -l < "$work/files") files)"
if ! xargs -P "$jobs" -n 1 clang-tidy -p "$work" --quiet < "$work/files" \
     > "$work/tidy.log" 2>&1; then
  status=1
fi
# clang-tidy prints a count of suppressed warnings for every file; keep the findings.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
  "$work/tidy.log" || true

echo "== cppcheck"
if ! cppcheck --project="$work/compile_commands.json" --quiet --std=c++20 \
     --enable=warning,style,performance,portability --inline-suppr \
     --library=googletest --library=qt \
     --suppressions-list="$source_dir/scripts/cppcheck-suppressions.txt" \
     --error-exitcode=1 -j "$jobs" "-i$build_dir"; then
  status=1
fi

if [ "$status" -ne 0 ]; then
  echo "== static checks found problems"
fi
exit $status
