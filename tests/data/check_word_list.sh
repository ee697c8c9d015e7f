#!/usr/bin/env bash
# Checks the shipped word list and the word file built from it.
#
#   check_word_list.sh WORDS.txt KVARLIN-WORDS WORDS.dat DENIED.tsv ALLOWED.tsv
#
# WORDS.txt is the plain list (one word a line), KVARLIN-WORDS the word-list tool,
# WORDS.dat the word file that the build made from WORDS.txt, DENIED.tsv the words
# that were taken out of the list on review, each with its reason (word TAB reason); none
# of them may come back. ALLOWED.tsv holds the words that hunspell-ru does not know but that
# were read and kept (word TAB reason). The rules that a word's ending or its pair can tell are checked by
# word_rules.py beside this script. Every check runs; the script lists each failure and
# exits 1 if there was any.
set -u

if [ "$#" -ne 5 ]; then
    echo "usage: $0 WORDS.txt KVARLIN-WORDS WORDS.dat DENIED.tsv ALLOWED.tsv" >&2
    exit 2
fi
words_txt=$1
words_tool=$2
words_dat=$3
denied_tsv=$4
allowed_tsv=$5

export LC_ALL=C.UTF-8
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for needed in python3 hunspell; do
    if ! command -v "$needed" >/dev/null 2>&1; then
        echo "FAIL: $needed is not installed (scripts/install-deps brings it)"
        exit 1
    fi
done
for file in "$words_txt" "$denied_tsv" "$allowed_tsv"; do
    if [ ! -r "$file" ]; then
        echo "FAIL: $file cannot be read"
        exit 1
    fi
done

# The bands' lengths as the word-list tool names them, «short (3-7 letters)», «long (11+
# letters)», which are the draw's own: from its check of a one-word list, one band a line.
bands=""
if [ -x "$words_tool" ]; then
    probe=$(mktemp -d)
    echo кот >"$probe/list.txt"
    "$words_tool" encode --force "$probe/list.txt" "$probe/list.dat" >/dev/null 2>&1
    bands=$("$words_tool" check "$probe/list.dat" 2>/dev/null |
        sed -n 's/^ *\(short\|medium\|long\) (\([0-9+-]*\) letters):.*/\1 \2/p')
    rm -rf "$probe"
fi

# The text checks: letters, line ends, duplicates, band counts, line limit, denied words.
if ! python3 - "$words_txt" "$denied_tsv" "$bands" <<'PY'
import re
import sys

path = sys.argv[1]
denied_path = sys.argv[2]
raw = open(path, 'rb').read()
problems = []

# Each band's span as written ("3-7", "11+") and its least and most length.
bands = {}
for line in sys.argv[3].splitlines():
    name, span = line.split()
    least, _, most = span.rstrip('+').partition('-')
    bands[name] = (span, int(least), int(most) if most else float('inf'))
if sorted(bands) != ['long', 'medium', 'short']:
    print(f'FAIL: kvarlin-words does not name the three bands: {sys.argv[3]!r}')
    sys.exit(1)


def in_band(name, word):
    return bands[name][1] <= len(word) <= bands[name][2]

def problem(text):
    problems.append(text)

try:
    text = raw.decode('utf-8')
except UnicodeDecodeError as error:
    print(f'FAIL: not UTF-8: {error}')
    sys.exit(1)

if raw.startswith(b'\xef\xbb\xbf'):
    problem('the file starts with a byte-order mark')
if b'\r' in raw:
    problem('the file holds CR characters; lines must end in LF only')
if not text.endswith('\n'):
    problem('the last line has no final newline')

# The final newline ends the last line; it does not start an empty one.
lines = text[:-1].split('\n') if text.endswith('\n') else text.split('\n')

word = re.compile('^[а-я]+$')
seen = {}
for number, line in enumerate(lines, start=1):
    if line == '':
        problem(f'line {number} is empty')
    elif not word.fullmatch(line):
        problem(f'line {number} is not lower-case а-я letters only: {line!r}')
    if line in seen:
        problem(f'line {number} repeats line {seen[line]}: {line!r}')
    else:
        seen[line] = number

if len(lines) < 4000:
    problem(f'{len(lines)} lines, at least 4000 wanted')
if len(lines) > 32773:
    problem(f'{len(lines)} lines, at most 32773 allowed')

# The last five lines are never drawn, so the bands are counted without them.
drawable = lines[:-5]
counts = {name: sum(1 for w in drawable if in_band(name, w)) for name in bands}
least = bands['short'][1]
too_short = [w for w in lines if 0 < len(w) < least]
print(f'lines: {len(lines)}; drawable: short {counts["short"]}, medium {counts["medium"]}, '
      f'long {counts["long"]}')
# The floors under which a band grows thin: see data/README.md for why these serve.
for name, wanted in (('short', 2000), ('medium', 1000), ('long', 250)):
    if counts[name] < wanted:
        problem(f'{counts[name]} drawable {name} words ({bands[name][0]} letters), '
                f'at least {wanted} wanted')
if too_short:
    problem(f'words shorter than {least} letters: {too_short[:10]}')

# The deny list: a word and its reason on each line (# starts a comment). A word taken out
# on review must not come back, whoever edits the list next.
denied = {}
denied_text = open(denied_path, encoding='utf-8').read()
for number, line in enumerate(denied_text.split('\n'), start=1):
    if line == '' or line.startswith('#'):
        continue
    fields = line.split('\t')
    if len(fields) != 2 or not word.fullmatch(fields[0]) or fields[1].strip() == '':
        problem(f'{denied_path} line {number} is not a word, a tab and a reason: {line!r}')
        continue
    denied[fields[0]] = fields[1]
if not denied:
    problem(f'{denied_path} lists no words')
for number, line in enumerate(lines, start=1):
    if line in denied:
        problem(f'line {number} is a denied word: {line} ({denied[line]})')

for text in problems[:50]:
    print(f'FAIL: {text}')
if len(problems) > 50:
    print(f'FAIL: ... and {len(problems) - 50} more')
sys.exit(1 if problems else 0)
PY
then
    failures=$((failures + 1))
fi

# The rules told by a word's ending or its pair: the abstract and feminine shares of the long
# words, stretched diminutives, a trade in two forms, the -ша feminines, and the forms kept in
# place of denied ones.
if ! python3 "$(dirname "$0")/word_rules.py" "$words_txt" "$denied_tsv"; then
    failures=$((failures + 1))
fi

# The word file built from the list: the tool's own check must find nothing wrong.
if [ ! -r "$words_dat" ]; then
    fail "$words_dat cannot be read"
elif [ ! -x "$words_tool" ]; then
    fail "$words_tool is not an executable program"
else
    report=$("$words_tool" check "$words_dat")
    status=$?
    echo "$report" | sed 's/^/  kvarlin-words: /'
    if [ "$status" -ne 0 ]; then
        fail "kvarlin-words check exited with $status"
    fi
    if ! grep -qx 'problems: 0' <<<"$report"; then
        fail "kvarlin-words check did not report 'problems: 0'"
    fi
    # The file must hold the list itself, word for word and in order.
    if ! cmp -s <("$words_tool" decode "$words_dat") "$words_txt"; then
        fail "decoding $words_dat does not give back $words_txt"
    fi
fi

# Spelling: hunspell prints every word that the Russian dictionary rejects.
# Without -i UTF-8 it would read the input in the dictionary's own code page
# and pass everything, so the encoding is named explicitly.
if [ ! -r /usr/share/hunspell/ru_RU.dic ] && [ ! -r /usr/share/myspell/ru_RU.dic ]; then
    fail "the ru_RU hunspell dictionary is not installed (package hunspell-ru)"
else
    probe=$(printf 'кот\nкотт\n' | hunspell -d ru_RU -i UTF-8 -l)
    if [ "$probe" != "котт" ]; then
        fail "hunspell does not tell a Russian misspelling from a word (got: $probe)"
    fi
    # The allow-list: words read and kept although hunspell-ru does not know them. Each must
    # still be in the list and still be unknown to hunspell, or the allow-list has gone stale.
    line_form='^[а-я]+\t[^\t]*\S[^\t]*$'
    allowed=$(grep -v '^#' "$allowed_tsv" | grep -P "$line_form" | cut -f 1)
    malformed=$(grep -v '^#' "$allowed_tsv" | grep -vP "$line_form")
    if [ -n "$malformed" ]; then
        fail "$allowed_tsv has lines that are not a word, a tab and a reason: $(head -n 3 <<<"$malformed" | tr '\n' ' ')"
    fi
    rejected=$(hunspell -d ru_RU -i UTF-8 -l <"$words_txt" | grep -vxF -f <(printf '%s\n' "$allowed" ""))
    if [ -n "$rejected" ]; then
        count=$(wc -l <<<"$rejected")
        fail "hunspell-ru rejects $count words: $(head -n 20 <<<"$rejected" | tr '\n' ' ')"
    fi
    not_listed=$(grep -vxF -f "$words_txt" <<<"$allowed")
    if [ -n "$allowed" ] && [ -n "$not_listed" ]; then
        fail "allowed words not in the list: $(head -n 20 <<<"$not_listed" | tr '\n' ' ')"
    fi
    known=$(grep -vxF -f <(hunspell -d ru_RU -i UTF-8 -l <<<"$allowed") <<<"$allowed")
    if [ -n "$allowed" ] && [ -n "$known" ]; then
        fail "allowed words that hunspell-ru knows: $(head -n 20 <<<"$known" | tr '\n' ' ')"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "word list checks passed"
