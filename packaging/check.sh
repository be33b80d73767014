#!/usr/bin/env bash
# The Debian package checked as a distribution would check it: `cpack -G DEB` in the build folder,
# the package's layout and control fields, its program run from the unpacked tree, then
# desktop-file-validate, appstreamcli validate, the MIME type built into a database of its own by
# update-mime-database, and lintian (no errors allowed, and no hardening tag even among its
# informational ones). Run as root where a
# tool is missing, the tools are installed from Debian's packages first; a tool still missing fails.
#
#   packaging/check.sh BUILD-FOLDER      (the folder configured and built from this source tree)
set -euo pipefail

build=${1:?usage: packaging/check.sh BUILD-FOLDER}
build=$(cd "$build" && pwd)

fail() {
    echo "packaging: FAIL: $*" >&2
    exit 1
}

# tool:package pairs, the Debian package each tool comes in.
tools=(cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev desktop-file-validate:desktop-file-utils
       appstreamcli:appstream update-mime-database:shared-mime-info lintian:lintian)
missing=()
for pair in "${tools[@]}"; do
    command -v "${pair%%:*}" > /dev/null || missing+=("${pair#*:}")
done
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" = 0 ] && command -v apt-get > /dev/null; then
    echo "packaging: installing ${missing[*]} from Debian's packages"
    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}") > /dev/null 2>&1 || true
fi
for pair in "${tools[@]}"; do
    command -v "${pair%%:*}" > /dev/null || fail "${pair%%:*} is missing (Debian package ${pair#*:})"
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
arch=$(dpkg --print-architecture)
deb=$build/quendar_${version}_${arch}.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB > cpack.log 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack -G DEB failed"; }
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"

# ---- Layout: Debian's places for a game, nothing of the plain install's layout ----
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for path in /usr/games/quendar /usr/share/games/quendar/rules.txt /usr/share/man/man6/quendar.6.gz \
            /usr/share/doc/quendar/copyright /usr/share/doc/quendar/changelog.gz \
            /usr/share/applications/org.quendar.quendar.desktop \
            /usr/share/metainfo/org.quendar.quendar.metainfo.xml \
            /usr/share/mime/packages/org.quendar.quendar.xml \
            /usr/share/icons/hicolor/scalable/apps/org.quendar.quendar.svg \
            /usr/share/icons/hicolor/48x48/apps/org.quendar.quendar.png \
            /usr/share/icons/hicolor/128x128/apps/org.quendar.quendar.png \
            /usr/share/icons/hicolor/256x256/apps/org.quendar.quendar.png; do
    grep -qxF "$path" <<< "$listing" || fail "the package lacks $path"
done
if grep -q '^/usr/bin/\|^/usr/share/quendar/\|\.6$' <<< "$listing"; then
    fail "the package holds files of the plain install's layout: $(grep '^/usr/bin/\|^/usr/share/quendar/\|\.6$' <<< "$listing")"
fi

# ---- Control: dependencies found by shlibdeps, checksums of every file ----
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "Depends lacks the C library: '$depends'"
[ "$(dpkg-deb -f "$deb" Package)" = quendar ] || fail "package name '$(dpkg-deb -f "$deb" Package)'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version '$(dpkg-deb -f "$deb" Version)'"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -e "$deb" "$unpacked/DEBIAN"
dpkg-deb -x "$deb" "$unpacked/root"
[ -f "$unpacked/DEBIAN/md5sums" ] || fail "no md5sums in the control archive"
(cd "$unpacked/root" && md5sum --quiet -c "$unpacked/DEBIAN/md5sums") || fail "md5sums do not match the files"
files=$(cd "$unpacked/root" && find . -type f | wc -l)
sums=$(wc -l < "$unpacked/DEBIAN/md5sums")
[ "$files" = "$sums" ] || fail "md5sums lists $sums files, the package holds $files"

# ---- Contents: the program answers, the changelog names this version, the entry starts --user ----
got=$("$unpacked/root/usr/games/quendar" --version) || fail "the packaged program's --version failed"
[ "$got" = "quendar $version"$'\n'"Licence: MIT" ] || fail "the packaged program says '$got'"
zcat "$unpacked/root/usr/share/doc/quendar/changelog.gz" | head -n 1 | grep -qF "quendar ($version)" ||
    fail "the changelog's latest entry is not version $version"
# gzip's header holds a time stamp at bytes 4-7: zero, so that the same sources make the same package.
for packed in usr/share/man/man6/quendar.6.gz usr/share/doc/quendar/changelog.gz; do
    [ "$(od -An -tu4 -j4 -N4 "$unpacked/root/$packed" | tr -d ' ')" = 0 ] || fail "$packed carries a time stamp"
done
entry=$unpacked/root/usr/share/applications/org.quendar.quendar.desktop
grep -qx 'Exec=/usr/games/quendar --user %f' "$entry" ||
    fail "the desktop entry does not start the game with --user and the file it is given"
grep -qx 'MimeType=application/x-quendar-board;' "$entry" || fail "the desktop entry takes no board files"
grep -qx 'Terminal=true' "$entry" || fail "the desktop entry does not ask for a terminal"
grep -qx 'Categories=Game;LogicGame;' "$entry" || fail "the desktop entry's categories"
grep -qx 'Icon=org.quendar.quendar' "$entry" || fail "the desktop entry names no icon"
grep -qF '<icon type="stock">org.quendar.quendar</icon>' "$unpacked/root/usr/share/metainfo/org.quendar.quendar.metainfo.xml" ||
    fail "the metainfo names no icon"
# Each PNG is the size its theme folder says.
for size in 48 128 256; do
    png=$unpacked/root/usr/share/icons/hicolor/${size}x${size}/apps/org.quendar.quendar.png
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

# ---- Debian's own checkers ----
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$unpacked/root/usr/share/metainfo/org.quendar.quendar.metainfo.xml" ||
    fail "appstreamcli validate"
# The MIME type: update-mime-database reports a file it cannot parse without failing, and skips
# what it does not know, so the check is that the type, its glob and its parent reach the database.
mime=$unpacked/mime
mkdir -p "$mime/packages"
cp "$unpacked/root/usr/share/mime/packages/org.quendar.quendar.xml" "$mime/packages/"
mimelog=$(update-mime-database -V "$mime" 2>&1) || fail "update-mime-database failed: $mimelog"
if grep -qi 'fail\|error\|unknown\|warning' <<< "$mimelog"; then
    fail "update-mime-database: $(grep -i 'fail\|error\|unknown\|warning' <<< "$mimelog")"
fi
grep -qx '50:application/x-quendar-board:\*\.brd' "$mime/globs2" || fail "the MIME type's glob *.brd is not in the database"
grep -qx 'application/x-quendar-board text/plain' "$mime/subclasses" || fail "the MIME type is no kind of text/plain"
grep -qx 'application/x-quendar-board' "$mime/types" || fail "the MIME type is not in the database"
# lintian: warnings are shown, an error (or lintian itself failing) fails the check.
lintian --tag-display-limit 0 --fail-on error "$deb" || fail "lintian reports errors"
# Built with Debian's hardening flags: not even an informational hardening tag.
hardening=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EWI]: quendar: hardening-' || true)
[ -z "$hardening" ] || fail "the program lacks hardening: $hardening"

echo "packaging: $(basename "$deb") passes (layout, control, desktop entry, metainfo, MIME type, icon, lintian, hardening)"
