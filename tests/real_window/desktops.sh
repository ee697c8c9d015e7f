#!/bin/bash
# The game under a desktop's window manager on a private X server: GNOME's mutter with the
# GNOME session's own setting (attach-modal-dialogs=true, from a private schema folder),
# KDE's kwin_x11 and openbox.
#   - the Motif hints: the window may be moved, minimised and closed, not resized or
#     maximised; a box may be moved and closed only;
#   - the length box, the letter box and the boxes of a purchase open where the word field
#     and the three status lines stay in sight, above the window; while one is open, a click
#     on the window opens nothing;
#   - a fullscreen asked through the window manager leaves the window at its fixed size;
#   - a second start ends at once, silently, with status 0, and leaves the running window as
#     it was (its state, its place in the stacking order, the active window), behind another
#     window and minimised;
#   - under KWin a box cannot be minimised; minimised by force (should KWin grant it), a
#     click on the window brings it back; the click gives it the keyboard; the game goes on;
#   - under openbox a box can be neither minimised nor maximised, and a minimise asked of
#     it is refused; minimised with its window, it comes back,
#     above the window and with the keyboard, on the window's activation and on a close
#     request to the window;
#   - the window closes at the window manager's request;
#   - without words.dat the start-up's box stands in the middle of the screen (within 30 px:
#     the window managers' frames and shadows).
# Without the window manager's program the check is skipped (status 77).
#
# usage: desktops.sh PROGRAM_DIR SEND_CLOSE mutter|kwin|openbox [SHOT.png]
set -eu
desktop=$3
shot=${4:-}
case "$desktop" in
    mutter) wm_program=mutter ;;
    kwin) wm_program=kwin_x11 ;;
    openbox) wm_program=openbox ;;
    *) echo "desktops.sh: unknown desktop $desktop" >&2; exit 2 ;;
esac
for tool in "$wm_program" wmctrl xprop xwininfo xmessage dbus-daemon glib-compile-schemas; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
# A session bus of its own, as in a desktop session; it starts no services (the window
# managers would ask it for KDE's and GNOME's daemons).
cat >"$WORK/bus.conf" <<XML
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$WORK</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML
start_session_bus "$WORK/bus.conf"

wm_pid=""
stop_wm() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
}
trap 'stop_wm; cleanup' EXIT

case "$desktop" in
    mutter)
        schemas=$(gnome_schemas)
        [ "$(GSETTINGS_SCHEMA_DIR=$schemas XDG_CURRENT_DESKTOP=GNOME \
            gsettings get org.gnome.mutter attach-modal-dialogs)" = true ] ||
            fail "the GNOME override did not take"
        GSETTINGS_SCHEMA_DIR=$schemas XDG_CURRENT_DESKTOP=GNOME \
            mutter --x11 --replace --sm-disable >"$WORK/wm.log" 2>&1 &
        ;;
    kwin)
        kwin_x11 --replace >"$WORK/wm.log" 2>&1 &
        ;;
    openbox)
        openbox >"$WORK/wm.log" 2>&1 &
        ;;
esac
wm_pid=$!
# True once the window manager runs, or has ended.
wm_up() { wm_running || ended "$wm_pid"; }
poll 100 wm_up && ! ended "$wm_pid" || fail "$wm_program did not start: $(tail -5 "$WORK/wm.log")"

# True when window $1 is managed: framed (_NET_FRAME_EXTENTS), in the stacking order, and
# where it was when last asked ($placed holds that): the window manager has placed it.
managed() {
    local was=${placed:-}
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' || return 1
    xprop -root _NET_CLIENT_LIST_STACKING | grep -qi "$(printf '0x%x' "$1")" || return 1
    placed=$(xwininfo -id "$1" | grep -E 'Absolute|Width|Height' | tr -d ' \n')
    [ "$placed" = "$was" ]
}
# Waits up to $2 tenths of a second until window $1 is managed.
wait_managed() {
    placed=""
    poll "$2" managed "$1"
}

start_game
[ -n "$window" ] || fail "no window"
wait_managed "$window" 100 || fail "$wm_program did not manage the window"
geometry() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }
win_x=$(geometry "$window" "Absolute upper-left X")
win_y=$(geometry "$window" "Absolute upper-left Y")
win_w=$(geometry "$window" Width)
win_h=$(geometry "$window" Height)
menubar=$((win_h - 210))
# The status lines and the word field, in screen pixels: from the first line's top (19 px
# into the client area) to the field's foot (98), across the field (16 to 297).
keep_top=$((win_y + menubar + 19)) keep_bottom=$((win_y + menubar + 98))
keep_left=$((win_x + 16)) keep_right=$((win_x + 297))

# The box $1 with its frame (the window manager's _NET_FRAME_EXTENTS) as LEFT TOP RIGHT BOTTOM.
framed() {
    local x y w h l=0 r=0 t=0 b=0 extents
    x=$(geometry "$1" "Absolute upper-left X") y=$(geometry "$1" "Absolute upper-left Y")
    w=$(geometry "$1" Width) h=$(geometry "$1" Height)
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    if [ -n "$extents" ]; then
        IFS=, read -r l r t b <<<"$extents"
    fi
    echo "$((x - l)) $((y - t)) $((x + w - 1 + r)) $((y + h - 1 + b))"
}
# Fails when box $1 covers the word field or a status line, or lies under the window.
check_box() {
    local left top right bottom what=$2
    read -r left top right bottom <<<"$(framed "$1")"
    if [ "$right" -ge "$keep_left" ] && [ "$left" -le "$keep_right" ] &&
        [ "$bottom" -ge "$keep_top" ] && [ "$top" -le "$keep_bottom" ]; then
        fail "$what ($left,$top to $right,$bottom) covers the word or the status lines ($keep_left,$keep_top to $keep_right,$keep_bottom)"
    fi
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr , '\n')
    below=$(grep -nxi "$(printf '0x%x' "$window")" <<<"$stacking" | cut -d: -f1)
    above=$(grep -nxi "$(printf '0x%x' "$1")" <<<"$stacking" | cut -d: -f1)
    [ -n "$below" ] && [ -n "$above" ] && [ "$above" -gt "$below" ] ||
        fail "$what is not above the window in the stacking order"
    echo "ok: $what at $left,$top to $right,$bottom leaves the word and the status lines in sight"
}
# The box that opens within $1 tenths of a second, once the window manager has placed it.
settled_box() {
    local found
    found=$(wait_box "$game" "$1") || return 1
    wait_managed "$found" 50 || true
    echo "$found"
}
# True when window $1 has the keyboard.
active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
# Gives box $1 the keyboard, as a click on it would.
activate() {
    xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    poll 20 active "$1" || true
}
# Answers every box that is open with Return until none is left.
answer_boxes() {
    for _ in $(seq 6); do
        box=$(settled_box 10) || return 0
        activate "$box"
        xdotool key Return 2>/dev/null || true
        wait_no_box "$game" 20 || true
    done
}

# What the X server shows of process $1: each of its windows, mapped or not, and the pointer.
x_state() {
    local id
    for id in $(xdotool search --pid "$1" 2>/dev/null); do
        echo "window $id: $(xwininfo -id "$id" | sed -n 's/^ *Map State: *//p')" \
            "at $(geometry "$id" "Absolute upper-left X"),$(geometry "$id" "Absolute upper-left Y")"
    done
    echo "pointer: $(xdotool getmouselocation 2>/dev/null)"
}
# «новое слово»: the box with the word's length. This is the first click the window manager
# lets through to the new window; it was once lost under a busy package build, in a way not
# seen again. Then it is tried once more, with what the server showed written out, so that a
# window that takes no clicks at all still fails.
click_button "$window" 55 160
if ! box=$(settled_box 100); then
    echo "no box after the first click on «новое слово»; clicking again. $(x_state "$game")"
    click_button "$window" 55 160
    box=$(settled_box 100) || fail "no box with the word's length. $(x_state "$game")"
fi
check_box "$box" "the length box"
# The Motif hints' functions (resize 2, move 4, minimise 8, maximise 16, close 32) and
# decorations (border 2, resize handle 4, title 8, menu 16, minimise 32, maximise 64).
motif() {
    local hints
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r motif_flags motif_functions motif_decorations _ <<<"$hints"
    [ $((motif_flags & 3)) -eq 3 ] || fail "$2 has no Motif functions and decorations: «$hints»"
}
motif "$window" "the window"
[ $((motif_functions & (4 | 8 | 32))) -eq $((4 | 8 | 32)) ] && [ $((motif_functions & (2 | 16))) -eq 0 ] &&
    [ $((motif_decorations & 64)) -eq 0 ] && [ $((motif_decorations & 8)) -ne 0 ] ||
    fail "the window's Motif hints offer more or less than move, minimise, close: $motif_functions, $motif_decorations"
motif "$box" "the length box"
[ $((motif_functions & (4 | 32))) -eq $((4 | 32)) ] && [ $((motif_functions & (2 | 8 | 16))) -eq 0 ] &&
    [ $((motif_decorations & (32 | 64))) -eq 0 ] && [ $((motif_decorations & 8)) -ne 0 ] ||
    fail "the length box's Motif hints offer more or less than move and close: $motif_functions, $motif_decorations"
echo "ok: the Motif hints: the window moves, minimises and closes; the box moves and closes"
if [ -n "$shot" ]; then
    import -window root "$shot"
fi
# The window takes no input while the box is open: «новое слово» again opens nothing. That
# nothing comes shows only over a time: half a second, cut short by a second box.
click_button "$window" 55 160
two_boxes() { [ "$(boxes_of "$game" | wc -l)" -gt 1 ]; }
poll 5 two_boxes && fail "a click on the window opened another box"
if [ "$desktop" = kwin ]; then
    # The box offers no minimise; minimised anyway, a click on the window brings it back.
    wait_managed "$box" 50 || true
    allowed=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
    [[ "$allowed" == *_NET_WM_ACTION_CLOSE* ]] || fail "the length box cannot be closed: $allowed"
    [[ "$allowed" != *MINIMIZE* ]] || fail "the length box can be minimised: $allowed"
    echo "ok: the length box can be closed, not minimised ($allowed)"
    # Minimised by force (a minimise that KWin grants, should it): the window manager's
    # state shows it within 2 s, or it was refused.
    box_hidden() { xprop -id "$box" _NET_WM_STATE | grep -q HIDDEN; }
    xdotool windowminimize "$box"
    if poll 20 box_hidden; then
        click_button "$window" 55 160
        poll 100 eval '! box_hidden' || fail "a click on the window left the length box minimised"
        echo "ok: the length box, minimised, came back on a click on the window"
    else
        echo "ok: KWin refused to minimise the length box"
    fi
    # A click on the window gives the box the keyboard.
    xdotool windowactivate "$window" 2>/dev/null || true
    click_button "$window" 55 160
    poll 50 active "$box" || fail "after a click on the window the length box has not the keyboard"
    echo "ok: a click on the window gave the length box the keyboard"
fi
if [ "$desktop" = openbox ]; then
    # Openbox reads no Motif hint for minimise or maximise: the box, a toolbar to it, offers
    # neither.
    wait_managed "$box" 50 || true
    allowed=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
    [[ "$allowed" == *_NET_WM_ACTION_CLOSE* ]] || fail "the length box cannot be closed: $allowed"
    [[ "$allowed" != *MINIMIZE* && "$allowed" != *MAXIMIZE* ]] ||
        fail "the length box can be minimised or maximised: $allowed"
    echo "ok: the length box can be closed, neither minimised nor maximised ($allowed)"
    # A minimise asked of the box (xdotool, as a pager would) is refused then; the window
    # has its minimise, and takes its box along (openbox minimises a window with the boxes
    # it holds), so there is no window left to click on. The window's activation (as a task
    # bar's entry asks it, source 2) and a close request on it each bring both back, the
    # box above the window and with the keyboard, and the game goes on.
    iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
    both_iconic() { iconic "$box" && iconic "$window"; }
    box_back() {
        ! iconic "$box" && ! iconic "$window" && active "$box" &&
            xwininfo -id "$box" | grep -q IsViewable
    }
    for request in "xdotool windowactivate $window" "wmctrl -i -c $window"; do
        xdotool windowminimize "$box"
        if poll 20 both_iconic; then
            fail "openbox minimised the length box at a request"
        fi
        xdotool windowminimize "$window"
        poll 50 both_iconic || fail "openbox did not minimise the window with its length box"
        $request
        poll 100 box_back ||
            fail "after «$request» the minimised length box is not back with the keyboard: $(xprop -id "$box" WM_STATE _NET_WM_STATE)"
        check_box "$box" "the length box after «$request»"
        kill -0 "$game" 2>/dev/null || fail "the game ended after «$request»"
        echo "ok: under openbox the minimised length box came back on «$request»"
    done
fi
answer_boxes
kill -0 "$game" 2>/dev/null || fail "the game ended"

# «ход»: the box that asks for a letter; cancelled with Esc.
click_button "$window" 157 122
box=$(settled_box 100) || fail "no box asking for a letter"
check_box "$box" "the letter box"
activate "$box"
xdotool key Escape
wait_no_box "$game" 50 || fail "Esc did not close the letter box"

# «куплю букву»: the price question (or the bankruptcy's message), and what follows.
click_button "$window" 150 160
box=$(settled_box 100) || fail "no box after «куплю букву»"
check_box "$box" "the purchase's box"
answer_boxes
kill -0 "$game" 2>/dev/null || fail "the game ended"

# A fullscreen asked through the window manager is undone: the window keeps its size.
wmctrl -i -r "$window" -b add,fullscreen
# The window manager handles requests in turn: once the next one has taken, the fullscreen
# has been taken or refused; if taken, the game undoes it, which is waited for.
wmctrl -i -r "$window" -b add,skip_pager
state_has() { xprop -id "$window" _NET_WM_STATE | grep -q "$1"; }
poll 50 state_has SKIP_PAGER || fail "$wm_program took no state after the fullscreen request"
window_size() { echo "$(geometry "$window" Width)x$(geometry "$window" Height)"; }
fixed_size() { [ "$(window_size)" = "${win_w}x${win_h}" ] && ! state_has FULLSCREEN; }
poll 50 fixed_size || true
[ "$(geometry "$window" Width)x$(geometry "$window" Height)" = "${win_w}x${win_h}" ] ||
    fail "after a fullscreen request the window is $(geometry "$window" Width)x$(geometry "$window" Height)"
xprop -id "$window" _NET_WM_STATE | grep -q FULLSCREEN && fail "the window is still fullscreen"
echo "ok: a fullscreen request left the window at ${win_w}x${win_h} (client area 312x210)"

# A second start leaves the running window alone: its _NET_WM_STATE, its place in the
# stacking order and the active window read the same before and after, with the window
# behind another active one, and minimised.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //'; }
wm_view() {
    echo "state: $(xprop -id "$window" _NET_WM_STATE)"
    echo "stacking: $(stacking)"
    echo "active: $(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')"
}
second_start() {
    local before after start status=0 elapsed
    before=$(wm_view)
    start=$(date +%s%N)
    timeout 10 "$WORK/program/kvarlin" >"$WORK/second.txt" 2>&1 || status=$?
    elapsed=$((($(date +%s%N) - start) / 1000000))
    [ "$status" -eq 0 ] || fail "$1: the second copy ended with status $status"
    [ ! -s "$WORK/second.txt" ] || fail "$1: the second copy wrote: $(cat "$WORK/second.txt")"
    [ "$elapsed" -lt 3000 ] || fail "$1: the second copy took $elapsed ms"
    # Whatever the running copy might do would be asked of the window manager at once; it
    # has handled it once a request made after it has taken (the window managers handle
    # requests in turn).
    other_state() { xprop -id "$other" _NET_WM_STATE | grep -q SKIP_PAGER; }
    other_plain() { ! other_state; }
    wmctrl -i -r "$other" -b add,skip_pager
    poll 50 other_state || fail "$1: $wm_program took no request after the second start"
    wmctrl -i -r "$other" -b remove,skip_pager
    poll 50 other_plain || fail "$1: $wm_program took no request after the second start"
    after=$(wm_view)
    [ "$before" = "$after" ] || fail "$1: the second start changed the running window's place:
before: $before
after:  $after"
    kill -0 "$game" 2>/dev/null || fail "$1: the first copy ended"
    echo "ok: $1: a second start ended after $elapsed ms, and left the window's state, stacking and the active window as they were"
}
# Another client's window, over the game's and active.
xmessage -title kvarlin-other -geometry 300x100+0+0 "another window" &
other_pid=$!
HELPER_PIDS="$HELPER_PIDS $other_pid"
other=$(timeout 20 xdotool search --sync --onlyvisible --name '^kvarlin-other$' 2>/dev/null | head -n 1)
[ -n "$other" ] || fail "xmessage showed no window"
wait_managed "$other" 100 || fail "$wm_program did not manage the other window"
activate "$other"
active "$other" || fail "the other window could not be made active"
second_start "behind another active window"
xdotool windowminimize "$window"
poll 50 state_has HIDDEN || fail "the window did not minimise"
activate "$other"
second_start "minimised"
state_has HIDDEN || fail "the window is no longer minimised"
kill "$other_pid" 2>/dev/null || true

# The window closes at the window manager's request, as its close button would.
wmctrl -i -c "$window"
wait_exit "$game" 15 || fail "the window did not close at the window manager's request"
echo "ok: the window closed at the window manager's request"

# Without words.dat the start-up's box stands in the middle of the screen (1024x768), the
# window never having shown.
cp -a "$WORK/program" "$WORK/no-words"
rm "$WORK/no-words/words.dat"
"$WORK/no-words/kvarlin" >"$WORK/no-words.txt" 2>&1 &
game=$!
GAME_PIDS=$game
box=$(window_of "$game") || true
[ -n "$box" ] || fail "no box about the missing word file"
wait_managed "$box" 50 || true
read -r left top right bottom <<<"$(framed "$box")"
middle_x=$(((left + right) / 2)) middle_y=$(((top + bottom) / 2))
[ "$middle_x" -ge 482 ] && [ "$middle_x" -le 542 ] && [ "$middle_y" -ge 354 ] &&
    [ "$middle_y" -le 414 ] || fail "the start-up box's middle is at $middle_x,$middle_y, not 512,384"
echo "ok: the start-up box stands in the middle of the screen ($middle_x,$middle_y)"
