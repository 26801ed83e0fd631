#!/usr/bin/env bash
# The game installed with `cmake --install` into a staging folder and run from there, from a
# folder without the source tree: version, headless play, a scenario, a picture of "Main", a start
# of the window whose terminal stays quiet (the log file has the lines); it writes nothing into
# its installed folders, a picture nothing into the data folder, takes nothing from the source
# tree, and says plainly when its data is missing. Then the desktop entry, the AppStream file and
# the manual page against what the program says of itself.
#   install_test.sh BUILD_DIR SOURCE_DIR WORK_DIR VERSION APP_ID
set -euo pipefail
build="$1" source="$2" work="$3" version="$4" app_id="$5"
stage="$work/stage"
rm -rf "$work"
mkdir -p "$work/run"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage" > "$work/install.log"
game="$stage/bin/loadspot"
share="$stage/share/loadspot"
for f in bin/loadspot share/loadspot/scenes/build.json share/loadspot/assets/materials.json \
         "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         "share/icons/hicolor/48x48/apps/$app_id.png" "share/icons/hicolor/256x256/apps/$app_id.png" \
         share/man/man6/loadspot.6.gz share/doc/loadspot/copyright share/doc/loadspot/changelog.gz; do
  [ -e "$stage/$f" ] || fail "not installed: $f"
done
if find "$share" -name '*.md' | grep -q .; then fail "developer notes installed in $share"; fi

cd "$work/run"
export LOADSPOT_DATA_DIR="$work/run/data" HOME="$work/run" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
listing() { (cd "$stage" && find . -printf '%p %s %T@\n' | sort); }
listing > "$work/before"

[ "$("$game" --version)" = "loadspot $version" ] || fail "--version says '$("$game" --version)'"
"$game" --headless --frames 120 > "$work/headless.log" 2>&1 || { cat "$work/headless.log"; fail "headless run"; }
"$game" scenario "$source/tests/scenarios/game/menu_startup.scenario" > "$work/scenario.log" 2>&1 ||
  { cat "$work/scenario.log"; fail "scenario through the installed program"; }

display=()
if [ -z "${DISPLAY:-}" ]; then display=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
data_listing() { (cd "$LOADSPOT_DATA_DIR" && find . -printf '%p %s %T@\n' | sort && cat ./*); }
data_listing > "$work/data-before"
"${display[@]}" "$game" --screenshot "$work/run/main.png" --scene Main > "$work/shot.log" 2>&1 ||
  { cat "$work/shot.log"; fail "--screenshot of Main"; }
data_listing > "$work/data-after"
diff "$work/data-before" "$work/data-after" > /dev/null ||
  { diff "$work/data-before" "$work/data-after" || true; fail "--screenshot wrote into the data folder"; }

# A start of the window as a player makes it: nothing on the terminal (here there is nothing to
# act on), every line in the log file, the analytics' "BeaconApp is Ready" at its level.
"${display[@]}" "$game" --frames 240 > "$work/start.out" 2> "$work/start.err" ||
  { cat "$work/start.out" "$work/start.err"; fail "a start of the window"; }
[ ! -s "$work/start.out" ] && [ ! -s "$work/start.err" ] ||
  { echo "standard output:"; cat "$work/start.out"; echo "standard error:"; cat "$work/start.err"
    fail "the terminal of a start is not empty"; }
grep -qx "error: BeaconApp is Ready" "$LOADSPOT_DATA_DIR/loadspot.log" ||
  { cat "$LOADSPOT_DATA_DIR/loadspot.log"; fail "the log file lacks \"BeaconApp is Ready\" at error level"; }
# A 1280x720 PNG: signature, then the IHDR chunk's width and height.
[ "$(od -An -tx1 -j0 -N8 main.png | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "main.png is no PNG"
[ "$(od -An -tx1 -j16 -N8 main.png | tr -d ' \n')" = "00000500000002d0" ] || fail "main.png is not 1280x720"

listing > "$work/after"
diff "$work/before" "$work/after" > /dev/null || { diff "$work/before" "$work/after" || true; fail "the program wrote into its installed folders"; }

# A picture missing from the share folder is reported as missing there, and only there: the
# installed program does not pick it up from the source tree it was built from.
rm "$share/assets/textures/coin.png"
"${display[@]}" "$game" --screenshot "$work/run/parking.png" --scene Parking --frames 2 > "$work/missing.log" 2>&1 ||
  { cat "$work/missing.log"; fail "--screenshot of Parking"; }
grep -qF "texture \"coin.png\" not found in $share/assets/textures; drawn" "$work/missing.log" ||
  { cat "$work/missing.log"; fail "a missing texture is not reported as missing from $share/assets/textures only"; }

# Without its data the program says where it looked and stops.
mv "$share" "$share.away"
set +e
"$game" --headless --frames 1 > "$work/nodata.log" 2>&1
status=$?
set -e
mv "$share.away" "$share"
[ "$status" -eq 1 ] || { cat "$work/nodata.log"; fail "without data: exit status $status, expected 1"; }
grep -qF "is not in $stage/bin, $share; reinstall" "$work/nodata.log" ||
  { cat "$work/nodata.log"; fail "without data: no message naming the folders searched"; }

# Desktop entry and AppStream metadata.
desktop-file-validate "$stage/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$stage/share/metainfo/$app_id.metainfo.xml" > "$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# Every option of --help is in the manual page.
man_page="$(gzip -dc "$stage/share/man/man6/loadspot.6.gz")"
# The developers' commands have a section of their own, after what a player needs.
players_part="$(sed -n '1,/^\.SH FOR GAME DEVELOPERS/p' <<< "$man_page")"
developers_part="$(sed -n '/^\.SH FOR GAME DEVELOPERS/,/^\.SH [A-Z]/p' <<< "$man_page")"
for command in scenario autoplay replay privacy; do
  grep -q "^\.B loadspot $command" <<< "$players_part" && fail "the players' part of the manual page has loadspot $command"
  grep -q "^\.B loadspot $command" <<< "$developers_part" || fail "the developers' section lacks loadspot $command"
done
for opt in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$(printf '%s' "$opt" | sed 's/-/\\-/g')" <<< "$man_page" || fail "manual page lacks $opt"
done
echo "installed game fine in $stage"
