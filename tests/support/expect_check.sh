# Shared by the scripts that feed a check good and broken inputs: the good must pass and
# each broken one must fail for its own reason, so that a check which quietly passes
# everything, or fails for another fault than the one put in, is caught. Source it, call
# expect_check for each case, and end with finish_checks.
check_failures=0

# expect_check NAME EXPECT COMMAND...: runs COMMAND. EXPECT "pass" wants it to succeed;
# anything else is a text its output must hold when it fails.
expect_check() {
    local name=$1 expect=$2 out
    shift 2
    if out=$("$@" 2>&1); then
        [ "$expect" = pass ] || { check_went_wrong "$name: the check passed" ""; return; }
    elif [ "$expect" = pass ]; then
        check_went_wrong "$name: the check failed on a good input" "$out"
        return
    elif ! grep -qF -- "$expect" <<<"$out"; then
        check_went_wrong "$name: the check failed, but without \"$expect\"" "$out"
        return
    fi
    echo "ok: $name"
}

check_went_wrong() {
    echo "FAIL: $1"
    [ -z "$2" ] || sed 's/^/    /' <<<"$2"
    check_failures=$((check_failures + 1))
}

# finish_checks WHAT: the status of the whole script.
finish_checks() {
    if [ "$check_failures" -ne 0 ]; then
        echo "$check_failures case(s) went wrong"
        exit 1
    fi
    echo "$1 catches every fault tried"
}
