#!/bin/bash
# Runs a test that starts the game in a network namespace of its own, so that tests run side
# by side: one copy of the game runs per user, told by an abstract socket, and an abstract
# socket's name is seen only in its own network namespace. Everything the test starts
# (its X server, session and accessibility buses, window manager, sound server and games)
# is inside the namespace with it and meets no other test. Root gets a plain network
# namespace; another user one inside a user namespace that maps the user to itself (Debian
# 12 allows unprivileged user namespaces).
#
# usage: own_network.sh COMMAND [ARG...]
#        own_network.sh --check   says whether a namespace can be had here (status 0 if so)
# Where none can be had, the build is configured so that ctest runs these tests one at a
# time, under one lock (tests/CMakeLists.txt).
set -eu

if [ "$(id -u)" -eq 0 ]; then
    how=(unshare --net)
else
    how=(unshare --net --map-current-user)
fi

if [ "${1:-}" = "--check" ]; then
    "${how[@]}" true 2>/dev/null
    exit
fi
if ! why=$("${how[@]}" true 2>&1); then
    echo "FAIL: no network namespace of its own can be had here ($why); configure the build" \
        "again, and the tests that start the game take turns instead" >&2
    exit 1
fi
exec "${how[@]}" "$@"
