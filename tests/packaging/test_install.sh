#!/usr/bin/env bash
# The install is relocatable: installs the build into a temporary prefix, moves the prefix, and
# plays level 1 with the moved executable, first on the data installed beside it, then with
# --resources on a copy of that data (the installed one gone). Also checks that each file the
# desktop needs is where the GNU layout puts it.
#   tests/packaging/test_install.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/slowshot-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "test_install: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
id=org.slowshot.slowshot
for f in bin/slowshot share/slowshot/Scenes/Game.json share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/man/man6/slowshot.6.gz \
         share/doc/slowshot/copyright share/doc/slowshot/changelog.gz; do
  [ -e "$tmp/prefix/$f" ] || fail "the install has no $f"
done

mv "$tmp/prefix" "$tmp/moved"
exe=$tmp/moved/bin/slowshot
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SLOWSHOT_DATA_DIR=$tmp/player
unset SLOWSHOT_RESOURCES
[ "$("$exe" --version)" = "slowshot $version" ] || fail "--version printed \"$("$exe" --version)\", not \"slowshot $version\""
"$exe" --headless --autoplay --levels 1 >"$tmp/installed.log" 2>&1 || { cat "$tmp/installed.log"; fail "the moved install cannot play level 1"; }
grep -q "^level 1 won" "$tmp/installed.log" || { cat "$tmp/installed.log"; fail "level 1 was not won"; }

mv "$tmp/moved/share/slowshot" "$tmp/copy"
if "$exe" --headless --frames 1 >"$tmp/none.log" 2>&1; then fail "ran without its data"; fi
grep -qF "$tmp/moved/share/slowshot\" (beside the executable)" "$tmp/none.log" ||
  { cat "$tmp/none.log"; fail "the message does not name the place tried"; }
"$exe" --headless --autoplay --levels 1 --resources "$tmp/copy" >"$tmp/copy.log" 2>&1 ||
  { cat "$tmp/copy.log"; fail "cannot play level 1 with --resources on a copy of the data"; }
grep -q "^level 1 won" "$tmp/copy.log" || { cat "$tmp/copy.log"; fail "level 1 was not won on the copy"; }
echo "test_install: the moved install plays level 1, from its own data and from --resources"
