#!/usr/bin/env bash
# The Debian package: made by CPack from the build, its dependencies from the libraries the
# program is linked with, its files where Debian wants them, and no lintian errors (warnings are
# printed).
#   deb_test.sh BUILD_DIR WORK_DIR APP_ID
set -euo pipefail
build="$1" work="$2" app_id="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail cpack; }
deb="$(ls "$work"/loadspot_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libc6 libstdc++6 libsdl2-2.0-0 libbullet libstb0 libgl1 fonts-dejavu-core; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/files"
for f in ./usr/games/loadspot ./usr/share/loadspot/scenes/build.json "./usr/share/applications/$app_id.desktop" \
         "./usr/share/metainfo/$app_id.metainfo.xml" "./usr/share/icons/hicolor/128x128/apps/$app_id.png" \
         ./usr/share/man/man6/loadspot.6.gz ./usr/share/doc/loadspot/copyright; do
  grep -qxF "$f" "$work/files" || fail "not in the package: $f"
done
if grep -v '^\./usr/' "$work/files" | grep -qv '^\./$'; then fail "files outside /usr"; fi

lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian found errors"; }
cat "$work/lintian.log"
echo "package fine: $deb"
