#!/usr/bin/env bash
# The Debian package of a build, as a player gets it: made with CPack from the build's own
# install rules, unpacked into a scratch root (dpkg -x), and played there headless to a
# level result; then the same tree made into the portable folder and played through its
# launcher with no library path from outside. Checks on the way: the control fields, that
# the game reads its data from the unpacked tree and writes only into the data folder, the
# desktop entry and AppStream metadata (when their validators are installed), and that
# the manual page documents every option of --help. Everything is made in one scratch
# folder that is removed however the test ends.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}
show_and_fail() {
  cat "$1" >&2
  fail "$2"
}

# gzip instead of the release's xz: quicker on a busy machine, the same contents.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip > "$work/cpack.log" 2>&1 ||
  show_and_fail "$work/cpack.log" "cpack failed"
debs=("$work"/out/zorvane_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no zorvane_*.deb"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in fonts-wqy-microhei libsdl2-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libbox2d libcurl4; do
  grep -q "$wanted" <<< "$depends" || fail "Depends lacks $wanted: $depends"
done

root=$work/root
dpkg -x "$deb" "$root"
[ "$(ls -A "$root")" = usr ] || fail "the package installs outside /usr: $(ls -A "$root")"
snapshot() { find "$root" -printf '%P %s %T@ %m\n' | sort; }
snapshot > "$work/before"

mkdir -p "$work/home" "$work/run"
cd "$work/run"
# The player's environment: no overrides of the data or font, a home of its own.
play() {
  env -u ZORVANE_CONTENT_DIR -u ZORVANE_ASSET_DIR -u ZORVANE_FONT -u XDG_DATA_HOME \
    HOME="$work/home" "$@"
}
check_data_from() {
  grep -qF "Data: content from $1/usr/share/zorvane/content" "$2" &&
    grep -qF "Data: assets from $1/usr/share/zorvane/assets" "$2" ||
    show_and_fail "$2" "the game did not read its data from $1/usr/share/zorvane"
}

# --verbose: the lines that name the data roots are plain log lines, kept off the terminal
# otherwise.
run_options=(--headless --mute --verbose --seed 7 --online-root off)
play "$root/usr/bin/zorvane" "${run_options[@]}" --data-dir "$work/data" \
  --script "$here/installed_run.zscript" > "$work/deb.log" 2>&1 ||
  show_and_fail "$work/deb.log" "the installed game failed its script"
check_data_from "$root" "$work/deb.log"
[ -s installed-result.png ] || fail "no screenshot of the result"
[ -n "$(ls -A "$work/data")" ] || fail "nothing was saved in the data folder"

# Without --data-dir the saves go to the user's data folder.
printf 'wait-until-active Canvas/UIRoot/TitlePanel/NewGame 5\nquit\n' > title.zscript
play "$root/usr/bin/zorvane" "${run_options[@]}" --script title.zscript > "$work/home.log" 2>&1 ||
  show_and_fail "$work/home.log" "the installed game failed to start on the user's data folder"
[ -n "$(ls -A "$work/home/.local/share/zorvane" 2> /dev/null)" ] ||
  fail "nothing was kept in ~/.local/share/zorvane"
snapshot | diff "$work/before" - > "$work/changed" ||
  show_and_fail "$work/changed" "the game changed its installed tree"

desktop=$root/usr/share/applications/org.zorvane.Zorvane.desktop
metainfo=$root/usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" > "$work/desktop.log" 2>&1 ||
    show_and_fail "$work/desktop.log" "desktop-file-validate rejects the desktop entry"
else
  echo "package test: desktop-file-validate is not installed; the desktop entry is not checked"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$metainfo" > "$work/metainfo.log" 2>&1 ||
    show_and_fail "$work/metainfo.log" "appstreamcli rejects the metainfo"
else
  echo "package test: appstreamcli is not installed; the metainfo is not checked"
fi

manual=$(zcat "$root/usr/share/man/man6/zorvane.6.gz")
for flag in $("$root/usr/bin/zorvane" --help | grep -o -- '^ *--[a-z-]*'); do
  grep -qF -- "${flag//-/\\-}" <<< "$manual" || fail "the manual page lacks $flag"
done

# The portable folder: every library but the C library's from the folder itself.
portable=$work/portable
"$source_dir/packaging/make_portable.sh" "$root" "$portable" > "$work/portable.log" 2>&1 ||
  show_and_fail "$work/portable.log" "make_portable.sh failed"
# libcurl is opened by the game itself, so ldd of the binary does not list it.
[ -f "$portable/usr/lib/libcurl.so.4" ] || fail "the portable folder lacks libcurl.so.4"
LD_LIBRARY_PATH=$portable/usr/lib ldd "$portable/usr/bin/zorvane" "$portable/usr/lib/libcurl.so.4" |
  awk '$2 == "=>" { print $3 }' | while read -r path; do
  case "$path" in "$portable"/usr/lib/*) continue ;; esac
  # awk reads all of dpkg's lines: grep -q would stop at the first and leave dpkg to die
  # on SIGPIPE, which pipefail reports as a failure.
  dpkg -S "*/$(basename "$path")" 2> /dev/null | awk '/^libc6:/ { f = 1 } END { exit !f }' ||
    fail "the portable folder lacks $path"
done
rm -rf "$work/data" installed-result.png
play env LD_LIBRARY_PATH= "$portable/AppRun" "${run_options[@]}" --data-dir "$work/data" \
  --script "$here/installed_run.zscript" > "$work/portable-run.log" 2>&1 ||
  show_and_fail "$work/portable-run.log" "the portable game failed its script"
check_data_from "$portable" "$work/portable-run.log"
grep -qF "Fonts: using $portable/usr/share/fonts/" "$work/portable-run.log" ||
  show_and_fail "$work/portable-run.log" "the portable game did not use its own font"
[ -s installed-result.png ] || fail "no screenshot of the portable game's result"
echo "package test: the package and the portable folder both played to a result"
