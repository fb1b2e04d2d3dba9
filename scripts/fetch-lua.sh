#!/usr/bin/env bash
# Downloads Debian's pristine Lua 5.1.5 source tarball into third_party/lua/ and checks it.
# A fresh Debian machine has no deb-src entry, so the download uses a private sources list
# and its own package lists under third_party/ instead of touching the system's apt setup.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dest="$root/third_party/lua"
want=2640fc56a795f29d28ef15e13c34a47e223960b0240e8cb0a82d9b0738695333
tarball="$dest/lua5.1_5.1.5.orig.tar.gz"

if [[ -f "$tarball" ]] && echo "$want  $tarball" | sha256sum -c --status; then
  exit 0
fi

apt_dir="$root/third_party/apt"
mkdir -p "$dest" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat > "$apt_dir/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian bookworm-updates main
LIST

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
if [[ $(id -u) -ne 0 ]]; then
  apt_opts+=(-o "Debug::NoLocking=1")
fi

echo "fetch-lua: downloading lua5.1 source"
apt-get "${apt_opts[@]}" -qq update
(cd "$dest" && apt-get "${apt_opts[@]}" -qq source --download-only lua5.1 >/dev/null)

if ! echo "$want  $tarball" | sha256sum -c --status; then
  echo "fetch-lua: checksum mismatch for $tarball" >&2
  rm -f "$tarball"
  exit 1
fi
# Only the pristine tarball is used; Debian's packaging files are not needed.
rm -f "$dest"/*.dsc "$dest"/*.debian.tar.* 
echo "fetch-lua: lua source ready"
