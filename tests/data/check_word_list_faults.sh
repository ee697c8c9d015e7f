#!/usr/bin/env bash
# Feeds the word-list check broken copies of the real list and expects each to fail,
# and the real list itself to pass, so that a check which quietly passes everything
# is caught.
#
#   check_word_list_faults.sh CHECK-SCRIPT WORDS.txt KVARLIN-WORDS DENIED.tsv ALLOWED.tsv
set -u
if [ "$#" -ne 5 ]; then
    echo "usage: $0 CHECK-SCRIPT WORDS.txt KVARLIN-WORDS DENIED.tsv ALLOWED.tsv" >&2
    exit 2
fi
check=$1
words_txt=$2
words_tool=$3
denied_tsv=$4
allowed_tsv=$5
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/expect_check.sh"

# run_case NAME EXPECT LIST [DAT [DENIED [ALLOWED]]]: makes the word file from LIST unless DAT
# is given and runs the check, with the real deny list and allow-list unless DENIED or ALLOWED
# is given. EXPECT is "pass", or else a text that the check's report must hold when it fails.
run_case() {
    local name=$1 expect=$2 list=$3 dat=${4:-} denied=${5:-$denied_tsv} allowed=${6:-$allowed_tsv}
    if [ -z "$dat" ]; then
        dat=$work/$name.dat
        "$words_tool" encode "$list" "$dat" >/dev/null 2>&1 || rm -f "$dat"
    fi
    expect_check "$name" "$expect" bash "$check" "$list" "$words_tool" "$dat" "$denied" "$allowed"
}

real=$work/real.txt
cp "$words_txt" "$real"
run_case real_list pass "$real"

first=$(head -n 1 "$real")

sed '3s/.*/Кошка/' "$real" >"$work/capital.txt"
run_case capital_letter 'line 3 is not lower-case' "$work/capital.txt"

sed '3s/.*/ёжик/' "$real" >"$work/yo.txt"
run_case letter_yo 'line 3 is not lower-case' "$work/yo.txt"

sed '3s/.*/mouse/' "$real" >"$work/latin.txt"
run_case latin_letters 'line 3 is not lower-case' "$work/latin.txt"

sed '3s/$/ /' "$real" >"$work/blank.txt"
run_case trailing_blank 'line 3 is not lower-case' "$work/blank.txt"

{ cat "$real"; echo "$first"; } >"$work/duplicate.txt"
run_case duplicate_word 'repeats line 1' "$work/duplicate.txt"

sed '3s/.*//' "$real" >"$work/empty.txt"
run_case empty_line 'line 3 is empty' "$work/empty.txt"

sed 's/$/\r/' "$real" >"$work/crlf.txt"
run_case crlf_line_ends 'holds CR characters' "$work/crlf.txt"

printf '%s' "$(cat "$real")" >"$work/no_final_newline.txt"
run_case no_final_newline 'no final newline' "$work/no_final_newline.txt"

sed '3s/.*/кшка/' "$real" >"$work/misspelt.txt"
run_case misspelt_word 'hunspell-ru rejects 1 words: кшка' "$work/misspelt.txt"

sed '3s/.*/ад/' "$real" >"$work/two_letters.txt"
run_case two_letter_word 'shorter than 3 letters' "$work/two_letters.txt"

head -n 3000 "$real" >"$work/few_lines.txt"
run_case too_few_lines '3000 lines, at least 4000 wanted' "$work/few_lines.txt"

# All long words (11 letters or more) but 249 left out: the long band falls short.
python3 - "$real" "$work/few_long.txt" <<'PY'
import sys
words = open(sys.argv[1], encoding='utf-8').read().split('\n')[:-1]
kept, long_seen = [], 0
for w in words:
    if len(w) >= 11:
        long_seen += 1
        if long_seen > 249:
            continue
    kept.append(w)
# The five undrawn last lines are made short, so all 249 long words count.
tail = [w for w in kept if len(w) <= 7][-5:]
kept = [w for w in kept if w not in tail] + tail
open(sys.argv[2], 'w', encoding='utf-8').write('\n'.join(kept) + '\n')
PY
run_case too_few_long_words '249 drawable long words' "$work/few_long.txt"

# Long words moved into the last five lines are never drawn and do not count.
python3 - "$real" "$work/long_at_end.txt" <<'PY'
import sys
words = open(sys.argv[1], encoding='utf-8').read().split('\n')[:-1]
long_words = [w for w in words if len(w) >= 11]
keep = set(long_words[:250])
body = [w for w in words if len(w) < 11 or w in keep]
# 250 long words in all, 5 of them in the undrawn tail: 245 drawable.
tail = long_words[245:250]
body = [w for w in body if w not in tail]
open(sys.argv[2], 'w', encoding='utf-8').write('\n'.join(body + tail) + '\n')
PY
run_case long_words_undrawn '245 drawable long words' "$work/long_at_end.txt"

# A word taken out on review comes back: the first denied word in place of line 3.
denied_word=$(grep -v '^#' "$denied_tsv" | head -n 1 | cut -f 1)
sed "3s/.*/$denied_word/" "$real" >"$work/denied.txt"
run_case denied_word_back "line 3 is a denied word: $denied_word" "$work/denied.txt"

# A deny list whose line lacks its reason is not a deny list.
{ cat "$denied_tsv"; printf 'кошка\n'; } >"$work/bad_denied.tsv"
run_case deny_list_without_reason 'is not a word, a tab and a reason' "$real" "" "$work/bad_denied.tsv"

# denied_by REASON [N]: the first N words that the deny list took out with a reason that
# begins with REASON.
denied_by() {
    grep -v '^#' "$denied_tsv" | awk -F'\t' -v reason="$1" 'index($2, reason) == 1 {print $1}' |
        head -n "${2:-1}"
}

# put_back NAME WORD...: the list with the words put back among its drawable lines, and a
# deny list without them, so that a case fails only for the rule that the words break.
put_back() {
    local name=$1
    shift
    printf '%s\n' "$@" >"$work/$name.back"
    { head -n -5 "$real"; cat "$work/$name.back"; tail -n 5 "$real"; } >"$work/$name.txt"
    awk -F'\t' 'NR == FNR {back[$1]; next} !($1 in back)' "$work/$name.back" "$denied_tsv" \
        >"$work/$name.tsv"
}

# Twenty abstract long words back: more than a tenth of the long words.
put_back abstract $(denied_by 'abstract:' 20)
run_case abstract_long_words 'abstract nouns are' "$work/abstract.txt" "" "$work/abstract.tsv"

# Twenty feminine forms back beside their masculine: more than one long word in fifty.
put_back feminine $(denied_by 'feminine form:' 20)
run_case feminine_long_words 'feminine forms beside their masculine are' "$work/feminine.txt" "" \
    "$work/feminine.tsv"

put_back sha $(denied_by 'colloquial feminine in -ша')
run_case colloquial_sha 'colloquial feminine in -ша beside' "$work/sha.txt" "" "$work/sha.tsv"

put_back trade "$(denied_by "one of a trade's two forms")"
run_case trade_in_two_forms 'a trade in two forms' "$work/trade.txt" "" "$work/trade.tsv"

put_back stretched $(denied_by 'diminutive stretched')
run_case stretched_diminutive 'a long word stretched from' "$work/stretched.txt" "" \
    "$work/stretched.tsv"

# The form kept in place of a denied one leaves the list: the word is then in no form at all.
kept=$(grep -v '^#' "$denied_tsv" | awk -F'\t' 'index($2, "two forms of one word: ") == 1 {
    sub(/ is kept$/, "", $2); sub(/^two forms of one word: /, "", $2); print $2; exit }')
grep -vx "$kept" "$real" >"$work/kept_gone.txt"
run_case kept_form_gone "denied.tsv keeps $kept in place of" "$work/kept_gone.txt"

# A trade in two forms in the medium band, by an ending pair that is not -щик/-щица.
put_back guitarist гитаристка
run_case trade_pair_medium 'a trade in two forms, keep one: гитарист and гитаристка' \
    "$work/guitarist.txt" "" "$work/guitarist.tsv"

# Feminine forms back beside their masculine among the medium words: more than one in fifty.
python3 - "$real" "$work/medium_feminine.txt" <<'PY'
import sys
words = open(sys.argv[1], encoding='utf-8').read().split('\n')[:-1]
medium = [w for w in words[:-5] if 8 <= len(w) <= 10]
# телеведущий and телеведущая are no trade pair by their endings, only a feminine form: 40 such
# pairs made of medium-length stems stand for a medium band full of them.
made = []
for w in medium[:40]:
    made += [w[:7] + 'ий', w[:7] + 'ая']
open(sys.argv[2], 'w', encoding='utf-8').write('\n'.join(words[:-5] + made + words[-5:]) + '\n')
PY
run_case feminine_medium_words 'feminine forms beside their masculine are' "$work/medium_feminine.txt"

# A word that hunspell-ru does not know passes only from the allow-list.
allowed_word=$(grep -v '^#' "$allowed_tsv" | head -n 1 | cut -f 1)
grep -v "^$allowed_word	" "$allowed_tsv" >"$work/allowed_less.tsv"
run_case word_not_allowed "hunspell-ru rejects 1 words: $allowed_word" "$real" "" "" "$work/allowed_less.tsv"

# An allowed word that has left the list: the allow-list is stale.
grep -vx "$allowed_word" "$real" >"$work/allowed_gone.txt"
run_case allowed_word_gone "allowed words not in the list: $allowed_word" "$work/allowed_gone.txt"

# An allowed word that hunspell-ru knows needs no place in the allow-list.
{ cat "$allowed_tsv"; printf 'кошка\ta word hunspell knows\n'; } >"$work/allowed_known.tsv"
run_case allowed_word_known 'allowed words that hunspell-ru knows: кошка' "$real" "" "" \
    "$work/allowed_known.tsv"

# An allow-list line without its reason is not an allow-list line.
{ cat "$allowed_tsv"; printf 'пазл\n'; } >"$work/allowed_bare.tsv"
run_case allowed_without_reason 'has lines that are not a word, a tab and a reason' "$real" "" "" \
    "$work/allowed_bare.tsv"

# A word file that was built from another list than the one checked.
head -n 4500 "$real" >"$work/other.txt"
"$words_tool" encode "$work/other.txt" "$work/other.dat" >/dev/null
run_case stale_word_file 'does not give back' "$real" "$work/other.dat"

run_case missing_word_file 'cannot be read' "$real" "$work/does_not_exist.dat"

finish_checks "the word-list check"
