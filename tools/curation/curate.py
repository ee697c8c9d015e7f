#!/usr/bin/env python3
"""Checks the game's word list and writes what a reviewer has left to read; runs offline.

    curate.py [--apply] [--rescore]

Reads, from the repository: data/words.txt, data/denied.tsv, data/spelling-allowed.tsv and, in
tools/curation, reviewed.tsv, added.txt, tail.txt, probe.txt and freedict-scores.tsv. Writes
into tools/curation/out/:

  flags.tsv       every flagged word of the list: word, band, score, flags
  queue.tsv       the flags not yet answered in reviewed.tsv: the work left to do
  pairs.tsv       pairs of list words that could be two spellings of one word
  candidates.tsv  nouns the list lacks that four or more FreeDict dictionaries hold, with no
                  abstract suffix (and, when hunspell is here, that hunspell-ru knows)
  probe.tsv       words of probe.txt that are neither in the list nor answered in denied.tsv
  report.txt      the counts
  words.new.txt   with --apply: the list made anew from words.txt and the decisions
                  (apply.py), for a maintainer to compare with data/words.txt before it
                  replaces it

The flags: rare (a FreeDict score of 0 or 1), pair (see pairs.tsv) and, when hunspell and
hunspell-ru are installed, hunspell (rejected and not in the allow-list). The scores come from
the committed table; --rescore makes the table afresh from the FreeDict packages, which are
needed for that alone. Nothing here is installed or fetched.
"""
import gzip
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'data'))
sys.path.insert(0, HERE)
import apply as apply_tool  # noqa: E402
import word_rules  # noqa: E402

FREEDICT_LANGUAGES = ('eng', 'deu', 'fra', 'ita', 'nld', 'pol', 'swe', 'ell', 'jpn')
FREEDICT_PATH = '/usr/share/dictd/freedict-{}-rus.dict.dz'
SCORES = os.path.join(HERE, 'freedict-scores.tsv')
CANDIDATE_SCORE = 4
VOWELS = set('аеёиоуыэюя')


def band(word):
    return 'short' if len(word) <= 7 else 'medium' if len(word) <= 10 else 'long'


def read_table(path):
    table = {}
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if line and not line.startswith('#'):
            fields = line.split('\t')
            table[fields[0]] = fields[1:]
    return table


def rescore():
    """The scores table afresh from the nine FreeDict dictionaries: every word in two or more."""
    counts = {}
    for language in FREEDICT_LANGUAGES:
        text = gzip.open(FREEDICT_PATH.format(language), 'rt', encoding='utf-8').read()
        for word in {w.lower().replace('ё', 'е') for w in re.findall('[а-яёА-ЯЁ]+', text)}:
            counts[word] = counts.get(word, 0) + 1
    with open(SCORES, encoding='utf-8') as old:
        header = [line for line in old if line.startswith('#')]
    with open(SCORES, 'w', encoding='utf-8') as out:
        out.writelines(header)
        out.writelines(f'{w}\t{n}\n' for w, n in sorted(counts.items()) if n >= 2)


def hunspell_rejects(words):
    """The words hunspell-ru rejects, or None when hunspell or its Russian dictionary is absent."""
    if not shutil.which('hunspell') or not any(
            os.path.exists(p) for p in ('/usr/share/hunspell/ru_RU.dic',
                                        '/usr/share/myspell/ru_RU.dic')):
        return None
    done = subprocess.run(['hunspell', '-d', 'ru_RU', '-i', 'UTF-8', '-l'],
                          input='\n'.join(words) + '\n', capture_output=True, text=True,
                          check=True)
    return set(done.stdout.split())


def spelling_pairs(words):
    """Pairs of list words that could be two spellings of one word: one vowel for another
    (тоннель, туннель), a letter doubled or not, or a letter more at the end."""
    present = set(words)
    by_pattern = {}
    pairs = set()
    for word in words:
        for i, letter in enumerate(word):
            if letter in VOWELS and len(word) >= 5:
                by_pattern.setdefault(word[:i] + '*' + word[i + 1:], []).append(word)
            shorter = word[:i] + word[i + 1:]
            doubled = (i > 0 and word[i - 1] == letter) or word[i + 1:i + 2] == letter
            if len(shorter) >= 4 and shorter in present and (doubled or i == len(word) - 1):
                pairs.add(tuple(sorted((shorter, word))))
    for group in by_pattern.values():
        for a in range(len(group)):
            for b in range(a + 1, len(group)):
                pairs.add(tuple(sorted((group[a], group[b]))))
    return sorted(pairs)


def write(path, rows):
    with open(path, 'w', encoding='utf-8') as out:
        out.writelines('\t'.join(map(str, row)) + '\n' for row in rows)


def main(argv):
    options = set(argv[1:])
    if options - {'--apply', '--rescore'}:
        print(__doc__.strip().split('\n\n')[0], file=sys.stderr)
        return 2
    if '--rescore' in options:
        rescore()
    data = os.path.join(ROOT, 'data')
    words = apply_tool.read_words(os.path.join(data, 'words.txt'))
    denied = apply_tool.read_denied(os.path.join(data, 'denied.tsv'))
    allowed = read_table(os.path.join(data, 'spelling-allowed.tsv'))
    reviewed = read_table(os.path.join(HERE, 'reviewed.tsv'))
    scores = {w: int(n[0]) for w, n in read_table(SCORES).items()}
    out = os.path.join(HERE, 'out')
    os.makedirs(out, exist_ok=True)

    report = []
    if '--apply' in options:
        new = apply_tool.apply(words, denied,
                               apply_tool.read_words(os.path.join(HERE, 'added.txt')),
                               apply_tool.read_words(os.path.join(HERE, 'tail.txt')))
        with open(os.path.join(out, 'words.new.txt'), 'w', encoding='utf-8') as new_file:
            new_file.write('\n'.join(new) + '\n')
        same = new == words
        report.append(f'words.new.txt: {len(new)} lines, '
                      + ('the same as data/words.txt' if same else
                         'differs from data/words.txt: compare them, then replace the list'))

    rejects = hunspell_rejects(words)
    pairs = spelling_pairs(words)
    in_pair = {w for pair in pairs for w in pair}
    rows, queue, flag_counts = [], [], {}
    for word in words:
        flags = []
        if rejects is not None and word in rejects and word not in allowed:
            flags.append('hunspell')
        if scores.get(word, 0) <= 1:
            flags.append('rare')
        if word in in_pair:
            flags.append('pair')
        if not flags:
            continue
        for flag in flags:
            flag_counts[flag] = flag_counts.get(flag, 0) + 1
        row = (word, band(word), scores.get(word, 0), ','.join(flags))
        rows.append(row)
        seen = set(reviewed.get(word, [''])[0].split(','))
        if any(flag not in seen for flag in flags):
            queue.append(row)

    present = set(words)
    fresh = [w for w, n in scores.items() if n >= CANDIDATE_SCORE and len(w) >= 3
             and w not in present and w not in denied and not word_rules.ABSTRACT.search(w)]
    fresh_rejects = hunspell_rejects(fresh) or set()
    candidates = sorted(((w, band(w), scores[w]) for w in fresh if w not in fresh_rejects),
                        key=lambda r: (-r[2], r[0]))
    probe = [(w, band(w), scores.get(w, 0))
             for w in apply_tool.read_words(os.path.join(HERE, 'probe.txt'))
             if w not in present and w not in denied]

    write(os.path.join(out, 'flags.tsv'), rows)
    write(os.path.join(out, 'queue.tsv'), queue)
    write(os.path.join(out, 'pairs.tsv'), pairs)
    write(os.path.join(out, 'candidates.tsv'), candidates)
    write(os.path.join(out, 'probe.tsv'), probe)
    drawable = words[:-5]
    counts = {name: sum(1 for w in drawable if band(w) == name)
              for name in ('short', 'medium', 'long')}
    report += [
        f'lines: {len(words)}',
        f'drawable per band: short {counts["short"]}, medium {counts["medium"]}, '
        f'long {counts["long"]}',
        'flags: ' + ', '.join(f'{f} {n}' for f, n in sorted(flag_counts.items())),
        'hunspell: ' + ('checked' if rejects is not None else
                        'not installed, its flag is not checked'),
        f'pairs that could be two spellings: {len(pairs)}',
        f'candidates (score {CANDIDATE_SCORE} or more): {len(candidates)}',
        f'probe words not yet answered: {len(probe)}',
        f'left to review: {len(queue)}',
    ]
    with open(os.path.join(out, 'report.txt'), 'w', encoding='utf-8') as out_file:
        out_file.write('\n'.join(report) + '\n')
    print('\n'.join(report))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
