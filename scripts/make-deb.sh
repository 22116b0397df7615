#!/usr/bin/env bash
# Builds a Debian package of a built tree: scripts/make-deb.sh BUILD_DIR OUT_DIR
# The package lands in OUT_DIR and its path is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${1:?usage: make-deb.sh BUILD_DIR OUT_DIR}"
OUT_DIR="${2:?usage: make-deb.sh BUILD_DIR OUT_DIR}"

command -v dpkg-deb >/dev/null || { echo "make-deb.sh: dpkg-deb is missing (package dpkg)" >&2; exit 1; }

VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
[ -n "$VERSION" ] || { echo "make-deb.sh: no project version in $BUILD_DIR/CMakeCache.txt" >&2; exit 1; }
ARCH="$(dpkg --print-architecture)"

STAGE="$(mktemp -d)"
trap 'rm -rf "$STAGE"' EXIT
DESTDIR="$STAGE/root" cmake --install "$BUILD_DIR" --prefix /usr --strip > /dev/null
ROOT="$STAGE/root"
gzip -9n "$ROOT"/usr/share/man/man6/wardrobe-tales.6

# The packages that hold the libraries the program links.
DEPENDS="$(ldd "$ROOT/usr/bin/wardrobe-tales" | awk '/=> \// { print $3 }' | while read -r lib; do
  dpkg -S "$(readlink -f "$lib")" 2>/dev/null || dpkg -S "$lib" 2>/dev/null || true
done | cut -d: -f1 | sort -u | paste -sd, - | sed 's/,/, /g')"

mkdir -p "$ROOT/DEBIAN"
cat > "$ROOT/DEBIAN/control" <<CONTROL
Package: wardrobe-tales
Version: $VERSION
Architecture: $ARCH
Maintainer: Tallowind Games <wardrobe-tales@tallowind.games>
Installed-Size: $(du -sk "$ROOT/usr" | cut -f1)
Depends: $DEPENDS, espeak-ng-data, fonts-dejavu-core
Section: games
Priority: optional
Description: dress-up and diary story game
 Dress the doll, do her makeup and tell her stories in an illustrated
 diary of paper cut-outs; style battles and a doll house to furnish.
CONTROL

mkdir -p "$OUT_DIR"
DEB="$OUT_DIR/wardrobe-tales_${VERSION}_${ARCH}.deb"
dpkg-deb --root-owner-group --build "$ROOT" "$DEB" > /dev/null
echo "$DEB"
