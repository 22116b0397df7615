#!/usr/bin/env bash
# Packages the build, unpacks the package into a temporary root, checks the launcher, metadata,
# icons and man page, and plays 60 frames of the installed program headless.
# package-test.sh SOURCE_DIR BUILD_DIR   (exit 77: a validator could not be installed)
set -euo pipefail
SRC="$1"
BUILD="$2"

need_tool() {  # tool package
  command -v "$1" >/dev/null && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="$(command -v sudo || true)"
  if [ "$(id -u)" -eq 0 ] || [ -n "$sudo" ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$2" > /dev/null 2>&1 || true
  fi
  command -v "$1" >/dev/null && return 0
  echo "SKIP: $1 (package $2) is missing and could not be installed"
  exit 77
}
need_tool desktop-file-validate desktop-file-utils
need_tool appstreamcli appstream

fail() { echo "FAIL: $*" >&2; exit 1; }
# The id the launcher, icon and metadata are named after.
ID=games.tallowind.WardrobeTales

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

DEB="$("$SRC/scripts/make-deb.sh" "$BUILD" "$TMP/out")"
[ -f "$DEB" ] || fail "no package written"
[ "$(dpkg-deb -f "$DEB" Package)" = wardrobe-tales ] || fail "package has no control record"
ROOT="$TMP/root"
dpkg-deb -x "$DEB" "$ROOT"
SHARE="$ROOT/usr/share"

for f in bin/wardrobe-tales share/wardrobe-tales/content/scenes/build.json \
         share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
         share/icons/hicolor/scalable/apps/$ID.svg share/man/man6/wardrobe-tales.6.gz; do
  [ -e "$ROOT/usr/$f" ] || fail "the package has no /usr/$f"
done
for side in 48 64 128 256 512; do
  png="$SHARE/icons/hicolor/${side}x${side}/apps/$ID.png"
  [ -f "$png" ] || fail "no ${side}x${side} icon"
  # the PNG header's width and height
  dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3*256+$4 "x" $7*256+$8 }')"
  [ "$dims" = "${side}x${side}" ] || fail "the ${side}x${side} icon is $dims"
done

desktop-file-validate "$SHARE/applications/$ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$SHARE/metainfo/$ID.metainfo.xml" || fail "appstreamcli validate"

zcat "$SHARE/man/man6/wardrobe-tales.6.gz" | grep -q -- 'content\\-dir' || fail "the man page lacks --content-dir"

VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
[ "$("$ROOT/usr/bin/wardrobe-tales" --version)" = "wardrobe-tales $VERSION" ] || fail "--version"

"$ROOT/usr/bin/wardrobe-tales" --headless --frames 60 --fixed-dt 0.0166667 --data-dir "$TMP/data" \
  > "$TMP/run.out" 2>&1 || { cat "$TMP/run.out"; fail "the installed program did not run 60 frames"; }
grep -qF "Content from $SHARE/wardrobe-tales/content" "$TMP/data/wardrobe-tales.log" \
  || { cat "$TMP/run.out"; fail "the installed program did not read its installed content"; }
echo "installed package plays"
