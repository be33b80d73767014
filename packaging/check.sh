#!/usr/bin/env bash
# The install and the Debian package checked as a distribution would check them. First the plain
# `cmake --install` of the build folder given, into an empty DESTDIR under /usr/local: every file a
# desktop needs, the desktop entry's Exec in that bindir, no path of the build machine in any file,
# and install_manifest.txt removing it all. Then the package, made twice (`cpack -G DEB`) in two
# fresh build folders of the same source tree configured for Debian's layout: the two must be the
# same bytes. Then that package's layout and control fields, its program run from the unpacked tree,
# desktop-file-validate, appstreamcli validate, the MIME type built into a database of its own by
# update-mime-database, and lintian (no errors allowed, no hardening tag even among its
# informational ones, no tag at all with --pedantic). Run as root where a tool is missing, the tools
# are installed from Debian's packages first; a tool still missing fails.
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
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quendar-packaging.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Fails when any file under the folder holds a path of the build machine: the source tree or a
# build folder.
no_build_paths() {
    local where=$1
    shift
    for path in "$src" "$@"; do
        found=$(grep -rlF "$path" "$where" || true)
        [ -z "$found" ] || fail "$found holds the build machine's path $path"
    done
}

# ---- The plain install: everything, under any prefix, and the manifest takes it all away ----
dest=$scratch/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr/local > "$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
for path in bin/quendar share/quendar/rules.txt share/man/man6/quendar.6.gz share/doc/quendar/copyright \
            share/doc/quendar/changelog.gz share/doc/quendar/examples/cross.brd \
            share/applications/org.quendar.quendar.desktop share/metainfo/org.quendar.quendar.metainfo.xml \
            share/mime/packages/org.quendar.quendar.xml share/icons/hicolor/scalable/apps/org.quendar.quendar.svg \
            share/icons/hicolor/48x48/apps/org.quendar.quendar.png; do
    [ -f "$dest/usr/local/$path" ] || fail "cmake --install put no /usr/local/$path"
done
grep -qx 'Exec=/usr/local/bin/quendar --user %f' "$dest/usr/local/share/applications/org.quendar.quendar.desktop" ||
    fail "the installed desktop entry does not start /usr/local/bin/quendar: $(grep Exec "$dest/usr/local/share/applications/org.quendar.quendar.desktop")"
no_build_paths "$dest" "$build"
(cd "$dest/usr/local" && bin/quendar --code share/doc/quendar/examples/cross.brd > /dev/null) ||
    fail "the installed program cannot read the installed sample board"
# The manifest lists every file the install wrote, by its path under DESTDIR.
sed "s|^|$dest|" "$build/install_manifest.txt" | xargs -d '\n' rm -f
left=$(find "$dest" -type f)
[ -z "$left" ] || fail "install_manifest.txt leaves behind: $left"

# ---- The package, twice, in two folders: the same bytes ----
arch=$(dpkg --print-architecture)
make_package() {
    local folder=$1
    cmake -S "$src" -B "$folder" -DQUENDAR_DEBIAN_LAYOUT=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE="$type" \
          > "$folder.log" 2>&1 &&
        cmake --build "$folder" -j 8 --target quendar >> "$folder.log" 2>&1 &&
        (cd "$folder" && cpack -G DEB) >> "$folder.log" 2>&1 ||
        { cat "$folder.log" >&2; fail "the Debian package could not be made in $folder"; }
    [ -f "$folder/quendar_${version}_${arch}.deb" ] || fail "cpack made no quendar_${version}_${arch}.deb in $folder"
}
first=$build/debian
second=$scratch/another/debian-build
mkdir -p "$(dirname "$second")"
rm -rf "$first"
make_package "$first"
make_package "$second"
deb=$first/quendar_${version}_${arch}.deb
cmp "$deb" "$second/quendar_${version}_${arch}.deb" ||
    fail "two builds of one source tree in two folders give different packages"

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
            /usr/share/icons/hicolor/256x256/apps/org.quendar.quendar.png /usr/share/doc/quendar/examples/cross.brd \
            /usr/share/lintian/overrides/quendar; do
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
unpacked=$scratch/unpacked
mkdir -p "$unpacked"
dpkg-deb -e "$deb" "$unpacked/DEBIAN"
dpkg-deb -x "$deb" "$unpacked/root"
[ -f "$unpacked/DEBIAN/md5sums" ] || fail "no md5sums in the control archive"
(cd "$unpacked/root" && md5sum --quiet -c "$unpacked/DEBIAN/md5sums") || fail "md5sums do not match the files"
no_build_paths "$unpacked" "$build" "$first" "$second"
readelf -S "$unpacked/root/usr/games/quendar" | grep -qF .comment && fail "the packaged program keeps its .comment section"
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
# Not a tag at all, pedantic and informational ones included (an override says why where one is due).
tags=$(lintian --display-info --pedantic --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EWIPX]: ' || true)
[ -z "$tags" ] || fail "lintian: $tags"
# Built with Debian's hardening flags: not even an informational hardening tag.
hardening=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EWI]: quendar: hardening-' || true)
[ -z "$hardening" ] || fail "the program lacks hardening: $hardening"

echo "packaging: the install and its manifest pass; $(basename "$deb") passes (the same from two folders, layout, control, desktop entry, metainfo, MIME type, icon, lintian, hardening)"
