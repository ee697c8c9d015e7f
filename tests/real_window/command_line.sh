#!/bin/bash
# The game reads no command line, and neither does Qt: -qwindowtitle and -reverse change
# nothing, and the caption stays "Кварлин слов" in its quotes.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
start_game -qwindowtitle X -reverse
[ -n "$window" ] || fail "the game showed no window: $(cat "$WORK/out.txt")"
caption=$(xdotool getwindowname "$window")
[ "$caption" = '"Кварлин слов"' ] || fail "the caption is «$caption»"
press_until_ended Escape 3
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, not 0"
echo "ok: the command line left the caption alone"
