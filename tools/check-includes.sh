#!/usr/bin/env bash
# Checks that no C++ file of the tree includes a header by a path that climbs with "..": the layers'
# include folders are the only way from one library to another, and a relative path past them would
# let a lower layer reach a higher one, or a fuzz target reach anything. Lists each offending line
# and fails; prints nothing and succeeds when there is none.
#   tools/check-includes.sh [ROOT]     (ROOT: the source tree, by default the one this script is in)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

found=$(grep -rsnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*\.\.' \
          --include='*.cpp' --include='*.h' src tests bench fuzz web || true)
if [ -n "$found" ]; then
  echo "includes: FAILED: these includes climb out of their folder with '..'; include the header by its" >&2
  echo "layer's name (\"board/grid.h\") and let the build's include paths decide who sees it:" >&2
  echo "$found" >&2
  exit 1
fi
