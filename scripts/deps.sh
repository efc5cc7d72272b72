#!/usr/bin/env bash
# Installs the Debian packages Zorvane builds, plays and tests with.
# Sourced by scripts/play and scripts/test; safe to run again.
set -euo pipefail

ZORVANE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libopenal-dev libsndfile1-dev libbox2d-dev
  nlohmann-json3-dev libcurl4-openssl-dev libfmt-dev libtweeny-dev
  libfontconfig-dev fonts-wqy-microhei librsvg2-bin
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  python3
  xvfb
)

# Only the fuzz preset (scripts/fuzz) needs clang and its libFuzzer runtime.
ZORVANE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

zorvane_missing_packages() {
  local p missing=()
  local packages=("${@:-${ZORVANE_PACKAGES[@]}}")
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

zorvane_install_deps() {
  local missing
  missing=$(zorvane_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "zorvane: installing missing packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "zorvane: these Debian packages are missing: $missing" >&2
    echo "zorvane: install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    echo "zorvane: then run this command again." >&2
    exit 1
  fi
}

zorvane_install_fuzz_deps() {
  zorvane_install_deps "${ZORVANE_FUZZ_PACKAGES[@]}"
}
