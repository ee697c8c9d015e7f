#!/usr/bin/env python3
"""Makes a new word list from the old one and the review's decisions, into a file of its own.

    apply.py WORDS.txt DENIED.tsv ADDED.txt TAIL.txt NEW.txt

The words of DENIED.tsv (word TAB reason) are taken out; the words of ADDED.txt that are in
neither the list nor DENIED.tsv are put in among the drawable lines at places drawn from a fixed
seed; and the five words of TAIL.txt become the last five lines, which the game never draws.
A word that leaves the tail goes back among the drawable lines like an added one. Every run on
the same files gives the same NEW.txt, so a maintainer can compare it with WORDS.txt (diff) before
it replaces the list. NEW.txt must not be WORDS.txt.
"""
import os
import random
import sys

SEED = 20270102
TAIL_LENGTH = 5


def read_words(path):
    return [line.strip() for line in open(path, encoding='utf-8')
            if line.strip() and not line.startswith('#')]


def read_denied(path):
    denied = {}
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if line and not line.startswith('#') and '\t' in line:
            word, reason = line.split('\t', 1)
            denied[word] = reason
    return denied


def apply(words, denied, added, tail):
    """The new list: `words` without the denied ones, with `added` put in and `tail` last."""
    if len(tail) != TAIL_LENGTH or len(set(tail)) != TAIL_LENGTH:
        raise ValueError(f'the tail must be {TAIL_LENGTH} different words: {tail}')
    bad = [w for w in tail if w in denied]
    if bad:
        raise ValueError(f'denied words in the tail: {bad}')
    in_tail = set(tail)
    body = [w for w in words if w not in denied and w not in in_tail]
    present = set(body) | in_tail
    moved = [w for w in words[-TAIL_LENGTH:] if w not in in_tail and w not in denied]
    generator = random.Random(SEED)
    for word in moved + added:
        if word in present or word in denied:
            continue
        body.insert(generator.randrange(len(body) + 1), word)
        present.add(word)
    return body + list(tail)


def main(argv):
    if len(argv) != 6:
        print(f'usage: {argv[0]} WORDS.txt DENIED.tsv ADDED.txt TAIL.txt NEW.txt', file=sys.stderr)
        return 2
    words_path, denied_path, added_path, tail_path, new_path = argv[1:]
    if os.path.exists(new_path) and os.path.samefile(words_path, new_path):
        print('NEW.txt must be another file than WORDS.txt: compare them, then replace',
              file=sys.stderr)
        return 2
    words = read_words(words_path)
    new = apply(words, read_denied(denied_path), read_words(added_path), read_words(tail_path))
    with open(new_path, 'w', encoding='utf-8', newline='\n') as out:
        out.write('\n'.join(new) + '\n')
    gone = len(set(words) - set(new))
    came = len(set(new) - set(words))
    print(f'{new_path}: {len(new)} lines, {gone} words out, {came} words in')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
