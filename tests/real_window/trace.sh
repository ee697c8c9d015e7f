# Sourced after lib.sh by the checks that watch the game's system calls: the game runs under
# strace, which follows its threads and children and writes the calls asked for to a log.

# Starts program $1 (a copy of the game) under strace, tracing the calls $2 (strace's
# -e trace= list) into the log $3, with the rest as its arguments. $game is the game's own
# pid (for xdotool), $tracer the strace that waits for it; $window is its first window.
start_traced() {
    local program=$1 calls=$2 log=$3
    shift 3
    traced_log=$log
    traced_name=$(basename "$program" | cut -c 1-15) # as the kernel names a process
    # --seccomp-bpf: only the traced calls stop the game, so it runs at about its own pace.
    # The leak check of a sanitizer build cannot run under a tracer and would fail the game's
    # exit; the untraced checks keep it.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f --seccomp-bpf -qq -s 512 -o "$log" -e trace="$calls" "$program" "$@" \
        >"$WORK/out.txt" 2>&1 &
    tracer=$!
    GAME_PIDS="$tracer"
    game=""
    poll 50 traced_child || fail "strace did not start the game: $(cat "$WORK/out.txt")"
    GAME_PIDS="$game $tracer"
    # Asked again and again rather than with xdotool's --sync, which gives up at the first
    # X error (a window of the toolkit's that goes away while it looks); up to 40 s, since a
    # traced game on a loaded machine is slower than the game alone.
    window=""
    poll 400 traced_window || true
}

# True once strace has started the game; its pid is in $game. Only a child that runs the
# program counts: with --seccomp-bpf, strace first forks a child of its own that tries the
# filter and ends, and on a loaded machine that one can still be there.
traced_child() {
    game=$(pgrep -P "$tracer" -x "$traced_name" | head -n 1 || true)
    [ -n "$game" ]
}

# True once the traced game shows a window (its id in $window) or has ended.
traced_window() {
    window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] || ended "$game"
}

# What is known of the traced game, for a failure's message.
traced_state() {
    if kill -0 "$game" 2>/dev/null; then echo "the game runs"; else echo "the game has ended"; fi
    echo "its output: $(cat "$WORK/out.txt")"
    echo "the trace's end: $(tail -n 3 "$traced_log" 2>/dev/null)"
    echo "its windows: $(xdotool search --pid "$game" 2>&1 | tr '\n' ' ')"
}

# Presses key $1 up to $2 times until the traced game has ended (press_until_gone); its
# status (strace gives the game's own) is in $EXIT_STATUS.
end_traced() {
    press_until_gone "$1" "$2"
    wait_exit "$tracer" 20 || fail "the game did not end on $1"
    GAME_PIDS=""
}

# The log's opening calls that name a path ending in $2 (a file name), in log $1.
opens_of() {
    grep -E "open(at)?\((AT_FDCWD, )?\"[^\"]*$2\"" "$1" || true
}

# Fails unless every open of a path ending in $2, in log $1, only looked at the file
# (O_PATH): nothing was opened in it.
only_looked_at() {
    local opened
    opened=$(opens_of "$1" "$2" | grep -v 'O_PATH' || true)
    [ -z "$opened" ] || fail "$2 was opened, not only looked at:
$opened"
    [ -n "$(opens_of "$1" "$2")" ] || fail "the game never looked at $2"
}
