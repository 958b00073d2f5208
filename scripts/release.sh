#!/usr/bin/env bash
# Builds the release packages into dist/ (installs what is missing on Debian):
#   pondel-<version>-win64.zip          pondel.exe, pondel-check.exe, their
#                                       UTF-8 twins, pondel-readme.txt,
#                                       pondel-license.txt, pondel-example.ini
#                                       for 64-bit Windows (x64)
#   pondel-<version>-win32.zip          the same files for 32-bit Windows
#   pondel-<version>-setup.exe          both sets in a setup program, which
#                                       installs the one for the Windows it
#                                       runs on (NSIS, packaging/win32/pondel.nsi)
#   pondel_<version>_<arch>.deb         /usr/bin/pondel, /usr/bin/pondel-check,
#                                       man pages, desktop entry, examples
#   pondel-<version>-linux-<cpu>.tar.gz the same files, for an install by hand
#   SHA256SUMS
# If SOURCE_DATE_EPOCH is set, it is kept. The programs are built stripped
# in release build trees of their own (build/release/win32,
# build/release/win64, build/release/native, made afresh each time; the
# development builds are left alone). Two runs from the same commit give the
# same bytes: every time stamp is the commit's (SOURCE_DATE_EPOCH), the PE
# header has none, entries are sorted and owned by root, and the umask, the
# time zone and the locale are fixed here.
#
#   scripts/release.sh [--dist DIR] [--build DIR]
#
# The Debian package is made by CPack. The zip and the tarball are archived
# here from the install rules' tree, because CPack's archive generators (of
# CMake 3.25) store the builder's user and group and take the files in the
# order the file system lists them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dist=$repo/dist
build=$repo/build/release
while (( $# > 0 )); do
  case "$1" in
    --dist) dist=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--dist DIR] [--build DIR]" >&2; exit 2 ;;
  esac
done
# Both as full paths: the script works from the repository, and makensis
# reads its include files relative to the script it builds.
mkdir -p "$dist" "$build"
dist=$(cd "$dist" && pwd)
build=$(cd "$build" && pwd)
cd "$repo"
source scripts/lib.sh
bash scripts/setup.sh release

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022
jobs=$(nproc)

rm -rf "$build"
for windows_build in win32 win64; do
  toolchain=mingw-i686
  [[ $windows_build == win64 ]] && toolchain=mingw-x86_64
  pondel_configure "$build/$windows_build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DPONDEL_RELEASE=ON
  pondel_quietly "building the Windows programs ($windows_build)" \
    cmake --build "$build/$windows_build" -j "$jobs"
done
# The native programs with Debian's build flags (optimisation, hardening), as
# Debian builds its packages; CMake reads no CPPFLAGS, so they go with the
# compiler's flags.
cppflags=$(dpkg-buildflags --get CPPFLAGS)
(
  export CFLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)"
  export CXXFLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)"
  export LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  pondel_configure "$build/native" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DPONDEL_RELEASE=ON
)
pondel_quietly "building the native programs" cmake --build "$build/native" -j "$jobs"
version=$(head -n 1 VERSION)

# The install rules' tree, every entry with the commit's time. The Windows
# programs are stripped already: strip would write the time into their PE
# header.
stage() {
  local folder=$1
  shift
  pondel_quietly "installing $folder" cmake --install "$@" --prefix "$build/stage/$folder"
  find "$build/stage/$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
win32=pondel-$version-win32
win64=pondel-$version-win64
linux=pondel-$version-linux-$(uname -m)
stage "$win32" "$build/win32"
stage "$win64" "$build/win64"
stage "$linux" "$build/native" --strip

rm -f "$dist/$win32.zip" "$dist/$win64.zip" "$dist/pondel-$version-setup.exe" "$dist/$linux.tar.gz" \
  "$dist"/pondel_"$version"_*.deb "$dist/SHA256SUMS"
# zip stores local times: TZ is UTC. -X leaves out the owner and the extra times.
for windows in "$win32" "$win64"; do
  (cd "$build/stage" && find "$windows" | LC_ALL=C sort | zip -q -X -9 "$dist/$windows.zip" -@)
done
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
  --format=gnu -C "$build/stage" -cf - "$linux" | gzip -9 -n >"$dist/$linux.tar.gz"

# The setup program installs one zip's tree, by the Windows it runs on: the
# list of their files, the same names in both, is made from those trees.
# NSIS keeps each file's time (the commit's) and puts no time of its own
# into the program.
installer=$build/installer
mkdir -p "$installer"
for windows in "$win32" "$win64"; do
  if find "$build/stage/$windows" -mindepth 1 -type d | grep -q .; then
    echo "release.sh: the setup program installs no folders, but $windows has some" >&2
    exit 1
  fi
done
list_files() {
  (cd "$build/stage/$1" && find . -mindepth 1 -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
}
if [[ $(list_files "$win32") != $(list_files "$win64") ]]; then
  echo "release.sh: $win32 and $win64 hold different files" >&2
  exit 1
fi
mapfile -t names < <(list_files "$win32")
{
  echo '; The files of the install tree (made by scripts/release.sh).'
  echo '!macro PondelFiles ACTION'
  for name in "${names[@]}"; do printf '  !insertmacro ${ACTION} "%s"\n' "$name"; done
  echo '!macroend'
  list=$(IFS='|'; echo "${names[*]}")
  printf '!define PONDEL_FILES "|%s|"\n' "$list"
} >"$installer/files.nsh"
# A version resource wants four numbers.
file_version=$version
while [[ $file_version != *.*.*.* ]]; do file_version+=.0; done
pondel_quietly "making the setup program" makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
  -DFILE_VERSION="$file_version" -DSTAGE32="$build/stage/$win32" -DSTAGE64="$build/stage/$win64" \
  -DFILES="$installer/files.nsh" \
  -DICON="$repo/src/form/win32/resources/pondel.ico" -DOUTFILE="$dist/pondel-$version-setup.exe" \
  packaging/win32/pondel.nsi
(cd "$build/native" && pondel_quietly "making the Debian package" cpack -G DEB)
cp "$build/native"/pondel_"$version"_*.deb "$dist/"

(cd "$dist" && sha256sum "$win32.zip" "$win64.zip" "pondel-$version-setup.exe" pondel_"$version"_*.deb \
  "$linux.tar.gz" >SHA256SUMS)
echo "release $version in $dist:"
(cd "$dist" && ls -l "$win32.zip" "$win64.zip" "pondel-$version-setup.exe" pondel_"$version"_*.deb \
  "$linux.tar.gz" SHA256SUMS | awk '{print "  " $5 "  " $9}')
