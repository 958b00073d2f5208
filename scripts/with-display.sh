#!/usr/bin/env bash
# Runs one command with what the Wine tests need around it: a private X
# display (Xvfb), a private Wine prefix and a persistent wineserver, and stops
# both afterwards, whatever way the run ends. The command's exit status is the
# script's. Inside a run that already has them (PONDEL_WINE_READY=1) it only
# runs the command. Every step is bounded by a timeout: Wine 8 hangs instead of
# failing when something goes wrong with the display.
# The command runs with a fixed address space layout (setarch -R), under
# which Wine's process starts do not fail now and then.
#
#   scripts/with-display.sh CMD [ARGS...]
#   PONDEL_WINEPREFIX=DIR   the prefix to use (default: <repo>/build/wineprefix)
set -u

if [[ ${PONDEL_WINE_READY:-} == 1 ]]; then
  exec "$@"
fi
if (( $# == 0 )); then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${PONDEL_WINEPREFIX:-$repo/build/wineprefix}
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

state=$(mktemp -d "${TMPDIR:-/tmp}/pondel-display.XXXXXX") || exit 1
xvfb_pid=
server_started=
command_pid=

die() {
  echo "with-display.sh: $*" >&2
  exit 1
}

# Sends TERM, then KILL if the process is still there after five seconds.
stop_process() {
  local pid=$1 tries
  kill -TERM "$pid" 2>/dev/null || return 0
  for (( tries = 0; tries < 100; tries++ )); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null
}

stop_all() {
  local status=$?
  # A signal often comes twice (to the script and to its process group): the
  # second one must not cut the clean-up short.
  trap '' HUP INT TERM
  trap - EXIT
  if [[ -n $command_pid ]]; then
    stop_process "$command_pid"
  fi
  if [[ -n $server_started ]]; then
    timeout 30 wineserver -k </dev/null >/dev/null 2>&1
    timeout 30 wineserver -w </dev/null >/dev/null 2>&1
  fi
  if [[ -n $xvfb_pid ]]; then
    stop_process "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$state"
  exit "$status"
}
trap stop_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# One run per prefix at a time: a second wineserver -k would end the first
# run's programs. The lock is closed in every child so that nothing that
# outlives this script keeps it.
mkdir -p "$(dirname "$WINEPREFIX")" || die "cannot create the parent of $WINEPREFIX"
exec {lock_fd}>"$WINEPREFIX.lock" || die "cannot open $WINEPREFIX.lock"
if ! flock -n "$lock_fd"; then
  echo "with-display.sh: waiting for another run that uses $WINEPREFIX" >&2
fi
if ! flock -w 600 "$lock_fd"; then
  die "$WINEPREFIX is in use by another run for 10 minutes; set PONDEL_WINEPREFIX to use another prefix"
fi

# Xvfb picks a free display itself and writes its number once it accepts
# connections. It never resets: by default an X server resets whenever its
# last client leaves, and a program that connects during the reset (a
# moment that grows long on a loaded machine) is turned away.
mkfifo "$state/displayfd" || die "cannot create a fifo in $state"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 \
  3>"$state/displayfd" </dev/null >"$state/xvfb.log" 2>&1 {lock_fd}>&- &
xvfb_pid=$!
display_number=
read -r -t 30 display_number <"$state/displayfd"
if [[ ! $display_number =~ ^[0-9]+$ ]]; then
  cat "$state/xvfb.log" >&2
  die "Xvfb did not start"
fi
export DISPLAY=":$display_number"

# A server left behind by a run that was killed would keep serving the
# prefix; it is ours (we hold the lock), so end it first.
timeout 30 wineserver -k </dev/null >/dev/null 2>&1 {lock_fd}>&-
timeout 30 wineserver -w </dev/null >/dev/null 2>&1 {lock_fd}>&-

mkdir -p "$WINEPREFIX" || die "cannot create $WINEPREFIX"
server_started=1
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "with-display.sh: creating the Wine prefix $WINEPREFIX" >&2
  # No Mono or Gecko: their install dialogs would wait for an answer. The
  # prefix is made by a server of its own, which writes the registry out as
  # it ends; only then does the persistent server take over.
  # A 64-bit prefix, as every Windows 10 and 11 is: it runs the programs of
  # both Windows builds, the 32-bit ones under WOW64.
  WINEARCH=win64 WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 wineboot -i \
    </dev/null >"$state/wineboot.log" 2>&1 {lock_fd}>&-
  boot_status=$?
  timeout 120 wineserver -w </dev/null >/dev/null 2>&1 {lock_fd}>&-
  if (( boot_status != 0 )) || [[ ! -f $WINEPREFIX/system.reg ]]; then
    cat "$state/wineboot.log" >&2
    die "wineboot -i failed (status $boot_status)"
  fi
fi
if [[ ! -d $WINEPREFIX/drive_c/windows/syswow64 ]]; then
  die "$WINEPREFIX is a 32-bit prefix, which cannot run the 64-bit programs: remove it, and the next run makes a 64-bit one"
fi
timeout 30 wineserver -p </dev/null {lock_fd}>&- || die "wineserver -p failed"

# Without a window manager a closed message dialog returns about two seconds
# late unless the X11 driver leaves the windows unmanaged.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  </dev/null >"$state/reg.log" 2>&1 {lock_fd}>&-
reg_status=$?
if (( reg_status != 0 )); then
  cat "$state/reg.log" >&2
  die "setting Managed=N failed (status $reg_status)"
fi

# The program's and Wine's Japanese fonts are not there: the IPA fonts stand
# in, so that Japanese texts show in dialogs and screenshots.
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in 'MS UI Gothic' 'MS PGothic' 'ＭＳ Ｐゴシック' 'MS Shell Dlg' 'Tahoma'; do
    printf '"%s"="IPAPGothic"\r\n' "$face"
  done
  for face in 'MS Gothic' 'ＭＳ ゴシック'; do
    printf '"%s"="IPAGothic"\r\n' "$face"
  done
} | iconv -f UTF-8 -t UTF-16 >"$state/fonts.reg"
timeout 60 wine regedit /S "$state/fonts.reg" </dev/null >"$state/fonts.log" 2>&1 {lock_fd}>&- \
  || die "setting the font replacements failed"

# About one Wine process start in 3,000 fails (the new process ends at once)
# when the address space layout is random: measured 6 failures in 24,000
# starts, none in 36,000 with it fixed. The command and everything it starts
# run with a fixed layout where the kernel allows it.
fixed_layout=()
if setarch "$(uname -m)" -R true </dev/null >/dev/null 2>&1; then
  fixed_layout=(setarch "$(uname -m)" -R)
fi

export PONDEL_WINE_READY=1
# In the background so that a signal to this script is handled at once
# rather than after the command; stdin is passed on explicitly because a
# background command would get /dev/null.
"${fixed_layout[@]}" "$@" <&0 {lock_fd}>&- &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
exit "$status"
