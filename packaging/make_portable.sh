#!/usr/bin/env bash
# Makes the portable folder from an installed tree: ROOT/usr as `cmake --install` or
# `dpkg -x` lays it out, plus every shared library the game loads except the C library
# (a Linux system always has its own, and it must match the system's loader), the Chinese
# font, a launcher (AppRun), the desktop entry, the icon and a README. It is what an
# AppImage would pack. Libraries and the font come from the packages installed here; their
# copyright files go with them.
# Usage: make_portable.sh ROOT DEST
set -euo pipefail
root=$(realpath "$1")
dest=$2
here=$(dirname "$(realpath "$0")")
font=${ZORVANE_PORTABLE_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}
app_id=org.zorvane.Zorvane

[ -x "$root/usr/bin/zorvane" ] || { echo "make_portable: no usr/bin/zorvane under $root" >&2; exit 1; }
[ -f "$font" ] || { echo "make_portable: no font at $font (package fonts-wqy-microhei)" >&2; exit 1; }
rm -rf "$dest"
mkdir -p "$dest"
stage_owner=$(mktemp)
trap 'rm -f "$stage_owner"' EXIT
cp -a "$root/usr" "$dest/usr"
mkdir -p "$dest/usr/lib" "$dest/usr/share/fonts" "$dest/usr/share/doc"

# The Debian package that owns a file, or nothing when no package does. With /lib merged
# into /usr/lib the package may list the file under either name, or under its link's.
owner() {
  local path
  for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
    if dpkg -S "$path" > "$stage_owner" 2> /dev/null; then
      head -n 1 "$stage_owner" | cut -d: -f1
      return
    fi
  done
}

# The libraries the game opens itself (dlopen) after its first frame, which ldd of the
# binary does not list (src/platform/net/curl_library.h).
opened_later=(libcurl.so.4)
later_paths=()
for name in "${opened_later[@]}"; do
  # awk reads to the end: leaving early would end ldconfig on SIGPIPE, which pipefail
  # turns into a failure of the whole script that depends on how fast the machine is.
  path=$(ldconfig -p | awk -v n="$name" '$1 == n && /x86-64/ && !found { print $NF; found = 1 }')
  [ -n "$path" ] || { echo "make_portable: $name is not found on this system" >&2; exit 1; }
  later_paths+=("$path")
done

# ldd lists the whole closure, so one pass over the binary and the libraries opened later
# finds every library.
declare -A packages=()
while read -r name path; do
  [ -f "$path" ] || { echo "make_portable: $name is not found on this system" >&2; exit 1; }
  package=$(owner "$path")
  case "$package" in libc6 | libc6:*) continue ;; esac
  cp -L "$path" "$dest/usr/lib/$name"
  if [ -n "$package" ]; then packages[${package%%:*}]=1; fi
done < <(
  for path in "${later_paths[@]}"; do echo "$(basename "$path") $path"; done
  ldd "$root/usr/bin/zorvane" "${later_paths[@]}" | awk '$2 == "=>" { print $1, $3 }'
)

cp -L "$font" "$dest/usr/share/fonts/$(basename "$font")"
packages[$(owner "$font")]=1
for package in "${!packages[@]}"; do
  if [ -f "/usr/share/doc/$package/copyright" ]; then
    mkdir -p "$dest/usr/share/doc/$package"
    cp "/usr/share/doc/$package/copyright" "$dest/usr/share/doc/$package/"
  fi
done

cat > "$dest/AppRun" <<LAUNCHER
#!/bin/sh
# Starts Zorvane from this folder with its own libraries and font. Arguments go to the
# game; see usr/share/man/man6/zorvane.6.gz or ./AppRun --help.
here=\$(dirname "\$(readlink -f "\$0")")
LD_LIBRARY_PATH="\$here/usr/lib\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}"
ZORVANE_FONT="\${ZORVANE_FONT:-\$here/usr/share/fonts/$(basename "$font")}"
export LD_LIBRARY_PATH ZORVANE_FONT
exec "\$here/usr/bin/zorvane" "\$@"
LAUNCHER
chmod 755 "$dest/AppRun"
cp "$root/usr/share/applications/$app_id.desktop" "$dest/$app_id.desktop"
cp "$root/usr/share/icons/hicolor/256x256/apps/$app_id.png" "$dest/$app_id.png"
cp "$here/portable_README.txt" "$dest/README.txt"
