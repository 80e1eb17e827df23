#!/usr/bin/env bash
# Installs the built game into a staging prefix, as the Debian package lays it out, and plays from
# there: the installed executable must find the installed content (not the source folder's), pass its
# content check and win Level1 with the bot. Then the package itself: built by CPack, it must declare
# the libraries and the fonts the game needs.
# Arguments: the build folder, the cmake and cpack programs.
set -euo pipefail
build="$1"
cmake="$2"
cpack="$3"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

"$cmake" --install "$build" --prefix "$stage/usr" >/dev/null
game="$stage/usr/bin/pathguard"
for file in "$game" "$stage/usr/share/pathguard/content/scenes/Level1.json" \
            "$stage/usr/share/applications/pathguard.desktop" \
            "$stage/usr/share/icons/hicolor/512x512/apps/pathguard.png" \
            "$stage/usr/share/metainfo/io.github.pathguard.Pathguard.metainfo.xml"; do
    [[ -f "$file" ]] || { echo "not installed: ${file#"$stage"}"; exit 1; }
done
grep -q '^Exec=pathguard$' "$stage/usr/share/applications/pathguard.desktop"

cd "$stage"
"$game" --check-content
line=$("$game" --autoplay Level1 --data-dir "$stage/data")
echo "$line"
[[ "$line" == *'"level":"Level1"'* && "$line" == *'"result":"win"'* ]] || { echo "Level1 was not won"; exit 1; }

# Proof that the installed content is the one read: a broken installed scene must be reported.
echo '{' >"$stage/usr/share/pathguard/content/scenes/Level1.json"
if "$game" --check-content >/dev/null 2>&1; then
    echo "the installed game did not read its installed content"
    exit 1
fi

(cd "$build" && "$cpack" -G DEB -B "$stage/package" >/dev/null)
deb=$(ls "$stage"/package/pathguard_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libbox2d2 fonts-dejavu-core; do
    [[ "$depends" == *"$needed"* ]] || { echo "the package does not depend on $needed"; exit 1; }
done
dpkg-deb -c "$deb" >"$stage/contents"
grep -q './usr/share/pathguard/content/scenes/Level1.json' "$stage/contents"
grep -q './usr/bin/pathguard' "$stage/contents"
