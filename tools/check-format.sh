#!/usr/bin/env bash
# Checks that every C++ file of the tree (*.cpp, *.h) is laid out as .clang-format says, and fails
# listing the files that are not:
#   tools/check-format.sh [-v]     (-v also prints each file's differences)
# It uses clang-format from PATH. Where there is none, it is installed from Debian's packages when
# running as root with apt-get at hand; otherwise the check fails, since a check that did not run
# must not pass. It changes no file; to fix a listed file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

verbose=0
case "${1:-}" in
  -v) verbose=1 ;;
  "") ;;
  *) echo "usage: tools/check-format.sh [-v]" >&2; exit 2 ;;
esac

if ! command -v clang-format > /dev/null && [ "$(id -u)" = 0 ] && command -v apt-get > /dev/null; then
  echo "format: installing clang-format from Debian's packages"
  (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format) > /dev/null 2>&1 || true
fi
if ! command -v clang-format > /dev/null; then
  echo "format: FAILED: clang-format is not on PATH and could not be installed (install Debian's clang-format)" >&2
  exit 1
fi

# The layout was worked out with clang-format 14; another version may place a few tokens differently.
version=$(clang-format --version)
case "$version" in
  *"version 14."*) ;;
  *) echo "format: note: .clang-format was written for clang-format 14; this is: $version" ;;
esac

# The tracked files of a git checkout; the source folders of an unpacked tree.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz web -type f \( -name '*.cpp' -o -name '*.h' \) 2> /dev/null | sort)
fi
if [ "${#files[@]}" = 0 ]; then
  echo "format: FAILED: no C++ files found to check" >&2
  exit 1
fi

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
differ=()
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" > "$formatted"; then
    echo "format: FAILED: clang-format could not format $f" >&2
    exit 1
  fi
  if ! cmp -s "$f" "$formatted"; then
    differ+=("$f")
    if [ "$verbose" = 1 ]; then diff -u --label "$f" --label "$f (formatted)" "$f" "$formatted" || true; fi
  fi
done

if [ "${#differ[@]}" != 0 ]; then
  echo "format: FAILED: ${#differ[@]} of ${#files[@]} files differ from .clang-format (fix with clang-format -i):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
