#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test the project. Safe to run again:
# it installs only the packages that are missing and fetches the Lua source once.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  pkg-config patch dpkg-dev cmake ninja-build ccache g++
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth libx11-dev libxtst-dev
  glslang-dev spirv-tools libspirv-cross-c-shared-dev
  libopenmpt-dev libsndfile1-dev libvorbis-dev libogg-dev libtheora-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev
  # the transfer tests: a local HTTP(S) server and a CA made at test time
  python3 openssl
  # proving downloaded files by their SHA-256 digest (libcrypto)
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz build (scripts/fuzz.sh): clang, its sanitizer runtimes, the symbolizer of its reports
  clang libclang-rt-14-dev llvm-14
  sox zenity
)

missing=()
for p in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

"$root/scripts/fetch-lua.sh"
