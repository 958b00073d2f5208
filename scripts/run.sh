#!/usr/bin/env bash
# Builds the native program and runs it on the files given, with the example
# settings (commands every Debian machine has). Without files it opens the
# settings file in the editor.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/lib.sh"
bash "$repo/scripts/setup.sh" native
pondel_quietly "building the native program" bash "$repo/scripts/build.sh" native
settings="$repo/build/native/pondel.ini"
if [ ! -f "$settings" ]; then
  sed "s#@SETTINGS@#$settings#" "$repo/examples/pondel-posix.ini" > "$settings"
fi
exec "$repo/build/native/pondel" "$@"
