. "$(dirname "$0")/lib.sh"
start_xvfb
prepare_dirs
start_openbox
start_game
xdotool windowactivate --sync "$window"
xdotool key F2
box=$(wait_box "$game" 50) || fail "no F2 box"
xdotool windowactivate --sync "$box"
echo "active=$(xdotool getactivewindow) box=$box window=$window"
xdotool key Escape
sleep 1
echo "boxes after Esc: $(boxes_of $game)"
xdotool key Return
sleep 1
echo "boxes after Return: $(boxes_of $game)"
