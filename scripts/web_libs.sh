#!/usr/bin/env bash
# Builds the libraries the browser version links, from Debian's own source packages, with
# Debian's emscripten, into a cache folder outside the checkout (reused when present).
# Sourced by scripts/web; everything here is safe to run again.
set -euo pipefail

# Debian's emscripten ships its library ports as recipes without sources, so SDL2, its
# companions and the rest are built from `apt-get source` instead.
ZORVANE_WEB_SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image box2d fmtlib libsndfile)

zorvane_web_cache() {
  echo "${ZORVANE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane-web}"
}

zorvane_web_say() { echo "zorvane web: $*"; }

# Debian's emscripten config freezes the port cache in /usr; ours lets it build into the
# cache folder. Node finds acorn only with Debian's module path.
zorvane_web_env() {
  local cache
  cache=$(zorvane_web_cache)
  mkdir -p "$cache/emscripten"
  if [ ! -f "$cache/emscripten/config" ]; then
    {
      sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten
      echo
      echo "CACHE = '$cache/emscripten/cache'"
    } > "$cache/emscripten/config"
  fi
  export EM_CONFIG="$cache/emscripten/config"
  export NODE_PATH=/usr/share/nodejs
  export ZORVANE_WEB_PREFIX="$cache/prefix"
}

# deb-src lines for the same archive the system's apt already uses, in a private sources
# list: the system's apt configuration is left as it is.
zorvane_web_source_lists() {
  local dir=$1
  mkdir -p "$dir/parts" "$dir/lists/partial"
  python3 - "$dir/parts/zorvane-src.sources" <<'PY'
import glob, sys
blocks = []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for block in open(path, encoding='utf-8').read().split('\n\n'):
        fields = {}
        for line in block.splitlines():
            if line and not line.startswith('#') and ':' in line:
                key, _, value = line.partition(':')
                fields[key.strip()] = value.strip()
        if 'deb' in fields.get('Types', '').split() and fields.get('Enabled', 'yes') != 'no':
            fields['Types'] = 'deb-src'
            blocks.append('\n'.join(f'{k}: {v}' for k, v in fields.items()))
try:
    for line in open('/etc/apt/sources.list', encoding='utf-8'):
        words = line.split()
        if words and words[0] == 'deb':
            blocks.append('Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s' % (
                words[1], words[2], ' '.join(words[3:])))
except FileNotFoundError:
    pass
if not blocks:
    sys.exit('no Debian archive found in the apt sources')
open(sys.argv[1], 'w', encoding='utf-8').write('\n\n'.join(blocks) + '\n')
PY
}

zorvane_web_fetch_sources() {
  local cache src apt
  cache=$(zorvane_web_cache)
  src="$cache/src"
  apt="$cache/apt"
  [ -f "$src/.fetched" ] && return 0
  zorvane_web_say "fetching the library sources (${ZORVANE_WEB_SOURCES[*]})"
  zorvane_web_source_lists "$apt"
  local opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "APT::Sandbox::User=$(id -un)")
  apt-get -qq "${opts[@]}" update
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get -qq "${opts[@]}" source --download-only "${ZORVANE_WEB_SOURCES[@]}")
  local tarball
  for tarball in "$src"/*.orig.tar.*; do
    case $tarball in *-ft2demos.* | *-ft2docs.* | *.asc) continue ;; esac
    tar -C "$src" -xf "$tarball"
  done
  touch "$src/.fetched"
}

# zorvane_web_cmake NAME SOURCE-GLOB CMAKE-ARGS...: one library, built once.
zorvane_web_cmake() {
  local name=$1 glob=$2
  shift 2
  local cache dir log
  cache=$(zorvane_web_cache)
  [ -f "$cache/prefix/.built-$name" ] && return 0
  # shellcheck disable=SC2086
  dir=$(ls -d "$cache"/src/$glob 2>/dev/null | head -n 1)
  [ -n "$dir" ] || { zorvane_web_say "no sources for $name in $cache/src" >&2; return 1; }
  log="$cache/build-$name.log"
  zorvane_web_say "building $name (log: $log)"
  if ! {
    emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DCMAKE_PREFIX_PATH="$cache/prefix" \
      -DCMAKE_FIND_ROOT_PATH="$cache/prefix" -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_C_FLAGS="-pthread" -DCMAKE_CXX_FLAGS="-pthread" "$@" &&
      cmake --build "$cache/build/$name" -j "$(nproc)" &&
      cmake --install "$cache/build/$name"
  } > "$log" 2>&1; then
    tail -n 20 "$log" >&2
    zorvane_web_say "building $name failed" >&2
    return 1
  fi
  touch "$cache/prefix/.built-$name"
}

# nlohmann-json and tweeny are headers only: the installed ones serve as they are.
zorvane_web_headers() {
  local prefix
  prefix="$(zorvane_web_cache)/prefix"
  [ -f "$prefix/.built-headers" ] && return 0
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/tweeny "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$prefix/.built-headers"
}

zorvane_web_build_libs() {
  zorvane_web_env
  zorvane_web_fetch_sources
  zorvane_web_headers
  zorvane_web_cmake sdl2 'SDL2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=ON
  zorvane_web_cmake freetype 'freetype-*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  zorvane_web_cmake sdl2-ttf 'SDL2_ttf-*' -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  # The built-in decoders of SDL2_image read PNG and JPEG without libpng.
  zorvane_web_cmake sdl2-image 'SDL2_image-*' -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  zorvane_web_cmake box2d 'box2d-*' -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
  zorvane_web_cmake fmt 'fmtlib-*' -DFMT_TEST=OFF -DFMT_DOC=OFF
  zorvane_web_cmake sndfile 'libsndfile-*' -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DINSTALL_MANPAGES=OFF \
    -DENABLE_CPACK=OFF
}
