#!/usr/bin/env bash
# Fails, naming the files, when clang-format (with the root's .clang-format) would change any
# C++ source or header the repository holds. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format > /dev/null; then
    echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 2
fi
unformatted=()
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "$file" > /dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(git ls-files -z -- '*.h' '*.cpp')
if ((${#unformatted[@]} > 0)); then
    echo "check_format: clang-format would change these files (run clang-format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check_format: every file is formatted"
