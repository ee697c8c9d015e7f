#!/bin/bash
# Without a display the game says so itself, in Russian and English, naming the displays it
# tried, and ends with status 1: no abort, no Qt advice to reinstall it.
. "$(dirname "$0")/lib.sh"

prepare_dirs
mkdir -p "$WORK/empty-runtime"
chmod 700 "$WORK/empty-runtime"
# An X display number with no server: no socket of that number in /tmp/.X11-unix.
number=64999
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number - 1)); done

# what is set (env arguments) | what the message must say it tried
cases=(
    "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|X11 (DISPLAY unset) and Wayland (WAYLAND_DISPLAY unset)"
    "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$number|X11 (DISPLAY=:$number) and Wayland (WAYLAND_DISPLAY unset)"
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kvarlin-none XDG_RUNTIME_DIR=$WORK/empty-runtime|Wayland (WAYLAND_DISPLAY=kvarlin-none)"
    "-u DISPLAY QT_QPA_PLATFORM=xcb|X11 (DISPLAY unset)"
)
for row in "${cases[@]}"; do
    IFS='|' read -r settings tried <<<"$row"
    status=0
    # shellcheck disable=SC2086
    timeout 30 env $settings "$WORK/program/kvarlin" >"$WORK/out.txt" 2>&1 || status=$?
    said=$(cat "$WORK/out.txt")
    [ "$status" -eq 1 ] || fail "$settings: exit status $status, not 1: $said"
    grep -qF "Кварлин слов: окно не открыть: нет ни одного дисплея" <<<"$said" ||
        fail "$settings: no Russian message: $said"
    grep -qF "Kvarlin of Words: cannot open its window: no display could be reached." <<<"$said" ||
        fail "$settings: no English message: $said"
    grep -qF "  Tried: $tried." <<<"$said" || fail "$settings: it does not say it tried $tried: $said"
    ! grep -qi "reinstall" <<<"$said" || fail "$settings: Qt's advice to reinstall is shown: $said"
done
echo "ok: no display: the game's own message in both languages, naming what it tried, exit 1"
