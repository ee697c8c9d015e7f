# Sourced by the tests that start the game. Only one copy of the game runs per user, so
# where a test has no network namespace of its own (tests/support/own_network.sh), the game
# tests of every build folder and preset take turns under one lock. Each caller defines
# `fail`.

# Waits at most $1 seconds for the lock, which lasts until the calling script ends; in a
# namespace of its own the test meets no other game and takes no lock.
take_play_lock() {
    [ "${KVARLIN_OWN_NETWORK:-}" != 1 ] || return 0
    exec 9>"${TMPDIR:-/tmp}/kvarlin-play-$(id -u).lock"
    flock -w "$1" 9 || fail "another game test held the lock for too long"
}

# The abstract socket name a copy of this user holds without a session bus.
one_copy_name() {
    echo "$(grep -v '^#' "${BASH_SOURCE[0]%/*}/../../src/app/one_copy_name.txt")-$(id -u)"
}

# A copy started outside the tests would make the test's own copy end at once; say so
# instead of failing on a missing window.
refuse_if_a_copy_runs() {
    if grep -q "@$(one_copy_name)\$" /proc/net/unix 2>/dev/null; then
        fail "a copy of the game is already running for this user; close it and run the test again"
    fi
}
