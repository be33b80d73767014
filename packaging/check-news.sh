#!/usr/bin/env bash
# The releases told in three places, kept in step: NEWS (for players), the Debian changelog and the
# AppStream metainfo must list the same versions with the same dates, newest first, the newest being
# the project's version; the manual page's header names that version and the metainfo the licence.
#
#   packaging/check-news.sh SOURCE-TREE VERSION LICENCE      (run by CTest as packaging.news)
set -euo pipefail
src=${1:?usage: packaging/check-news.sh SOURCE-TREE VERSION LICENCE}
version=${2:?}
licence=${3:?}

fail() {
    echo "news: FAIL: $*" >&2
    exit 1
}

news=$(sed -n 's/^quendar \([0-9.]*\) (\([0-9-]*\))$/\1 \2/p' "$src/NEWS")
changelog=$(awk '/^quendar \(/ { v = substr($2, 2, length($2) - 2) }
                 /^ -- / { sub(/^.*>  /, ""); print v, $0 }' "$src/packaging/changelog" |
            while read -r v stamp; do echo "$v $(date -u -d "$stamp" +%F)"; done)
metainfo=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' \
               "$src/packaging/org.quendar.quendar.metainfo.xml")

[ -n "$news" ] || fail "NEWS lists no release"
[ "$(head -n 1 <<< "$news" | cut -d' ' -f1)" = "$version" ] ||
    fail "NEWS's newest release is $(head -n 1 <<< "$news"), the project's version $version"
[ "$changelog" = "$news" ] || fail "the Debian changelog's releases differ from NEWS:
$(diff <(echo "$news") <(echo "$changelog") || true)"
[ "$metainfo" = "$news" ] || fail "the metainfo's releases differ from NEWS:
$(diff <(echo "$news") <(echo "$metainfo") || true)"
head -n 1 "$src/doc/quendar.6" | grep -qF "\"quendar $version\"" ||
    fail "the manual page's header does not name quendar $version: $(head -n 1 "$src/doc/quendar.6")"
grep -qF "<project_license>$licence</project_license>" "$src/packaging/org.quendar.quendar.metainfo.xml" ||
    fail "the metainfo's project licence is not $licence"
echo "news: $(wc -l <<< "$news") releases in step, the newest $version"
