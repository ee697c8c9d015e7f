#!/usr/bin/env python3
"""The rules of the word list that a word's ending, or its pair in the list, can tell.

    word_rules.py WORDS.txt DENIED.tsv      checks the list, prints each failure, exits 1 on any
    word_rules.py --not-abstract < WORDS    prints the words that carry no abstract suffix

The rules are written in data/README.md. In short: the long words (11 letters or more) are
mostly things, beings and places, so abstract nouns are at most a tenth of them and feminine
forms beside their listed masculine at most one in fifty; no long word is a diminutive
stretched from a word of 8 letters or more; a trade is in the list in one form, not as both
-щик and -щица or -смен and -сменка; the colloquial feminines in -ша are out; and every word
that denied.tsv says was kept in place of a removed one is in the list.
"""
import re
import sys

LONG = 11
ABSTRACT_SHARE = 0.10
FEMININE_SHARE = 0.02

# Suffixes of nouns for a quality, an action, a state or a field of knowledge. A concrete word
# with such an ending (поликлиника, сигнализация) is counted too, so the share is an upper bound.
ABSTRACT = re.compile('(ость|ство|ствие|ние|тие|изм|[аиу]ция|енция|логия|графия|номия|ика)$')

# Diminutive suffixes that stretch a word without making another one: крокодил-ьчик,
# поросен-очек.
DIMINUTIVE = ('ик', 'ьчик', 'очек', 'ечек', 'очка', 'ечка', 'ушка', 'юшка', 'ышко', 'ышек',
              'онька', 'енька')
DIMINUTIVE_BASE_ENDINGS = ('', 'а', 'о', 'ь', 'я', 'ок', 'ек', 'ка', 'ко')
STRETCHED_BASE = 8

VOWELS = set('аеёиоуыэюяь')


def feminine_masculines(word):
    """The words of which `word` could be the feminine form: студентка of студент, учительница
    of учитель, однофамилица of однофамилец, телеведущая of телеведущий."""
    found = set()
    if word.endswith('ка'):
        found |= {word[:-2], word[:-2] + 'ец', word[:-2] + 'ин'}
    if word.endswith('ница'):
        if word[:-4].endswith('тель'):
            found.add(word[:-4])
        found.add(word[:-4] + 'ник')
    if word.endswith('ица'):
        found |= {word[:-3] + 'ик', word[:-3] + 'ец', word[:-3] + 'ь'}
    if word.endswith('ша'):
        found |= {word[:-2], word[:-2] + 'ь'}
    if word.endswith('есса'):
        found.add(word[:-4])
    if word.endswith('иня'):
        found.add(word[:-3] + 'й')
    if word.endswith('иха'):
        found.add(word[:-3])
    if word.endswith('ая'):
        found |= {word[:-2] + 'ый', word[:-2] + 'ий', word[:-2] + 'ой'}
    return {m for m in found if len(m) >= 3 and m != word}


def sha_feminines(words):
    """Colloquial feminines in -ша beside their masculine: кассирша, библиотекарша."""
    present = set(words)
    return [(w, m) for w in words if w.endswith('ша')
            for m in (w[:-2], w[:-2] + 'ь') if len(m) >= 3 and m in present]


# A person's trade, sport or role in its masculine and feminine forms: (masculine ending,
# feminine ending). The -чик of a trade follows a consonant, so ключик and ключица are no pair.
TRADE_ENDINGS = (('щик', 'щица'), ('чик', 'чица'), ('смен', 'сменка'), ('ист', 'истка'),
                 ('аст', 'астка'), ('ант', 'антка'), ('ент', 'ентка'), ('ник', 'ница'),
                 ('тель', 'тельница'), ('нец', 'нка'), ('ец', 'ица'), ('ец', 'чиха'),
                 ('анин', 'анка'), ('янин', 'янка'), ('ер', 'ерка'), ('ор', 'орка'),
                 ('ат', 'атка'), ('ион', 'ионка'), ('ач', 'ачка'), ('ей', 'ейка'), ('ар', 'арка'),
                 ('ед', 'едка'), ('ун', 'унья'), ('ак', 'ачка'), ('як', 'ячка'))

# Pairs that the endings take for a trade but that are two different words: a thing and a
# person, or two things.
NOT_TRADE_PAIRS = {('мельник', 'мельница'), ('кузнец', 'кузница'), ('мотор', 'моторка'),
                   ('горчичник', 'горчичница'), ('молочник', 'молочница'),
                   ('конник', 'конница'), ('кормилец', 'кормилица'), ('чайник', 'чайница'),
                   ('свинец', 'свинка')}


def trade_pairs(words):
    """A trade, sport or role in both its forms: летчик and летчица, гитарист and гитаристка,
    садовник and садовница, певец and певица, горожанин and горожанка."""
    present = set(words)
    pairs = []
    for w in words:
        for male, female in TRADE_ENDINGS:
            if not w.endswith(female):
                continue
            stem = w[:-len(female)]
            m = stem + male
            if len(stem) < 2 or m not in present or (m, w) in NOT_TRADE_PAIRS:
                continue
            if female == 'чица' and stem[-1:] in VOWELS:
                continue
            pairs.append((m, w))
    return sorted(set(pairs))


def stretched_diminutives(words):
    """Long words that are a diminutive of a list word of 8 letters or more."""
    present = set(words)
    found = []
    for w in words:
        if len(w) < LONG:
            continue
        for suffix in DIMINUTIVE:
            if w.endswith(suffix):
                for ending in DIMINUTIVE_BASE_ENDINGS:
                    base = w[:-len(suffix)] + ending
                    if base != w and len(base) >= STRETCHED_BASE and base in present:
                        found.append((w, base))
    return found


def kept_forms(denied):
    """(removed word, kept word) for each reason that names the form kept in its place."""
    kept = re.compile(r'([а-я]+)(?:, [^,]+,)? (?:is kept|is the word)')
    for word, reason in denied.items():
        match = kept.search(reason)
        if match:
            yield word, match.group(1)


def read_denied(path):
    denied = {}
    for line in open(path, encoding='utf-8').read().split('\n'):
        if line and not line.startswith('#') and '\t' in line:
            word, reason = line.split('\t', 1)
            denied[word] = reason
    return denied


def check(words, denied):
    problems = []
    present = set(words)
    # The last five lines are never drawn; the shares are of the words that can come up.
    long_words = [w for w in words[:-5] if len(w) >= LONG]
    if not long_words:
        return ['no drawable long words to check']

    abstract = [w for w in long_words if ABSTRACT.search(w)]
    share = len(abstract) / len(long_words)
    print(f'long words: {len(long_words)}; abstract {len(abstract)} ({share:.1%})', end='')
    if share > ABSTRACT_SHARE:
        problems.append(f'abstract nouns are {share:.1%} of the long words, at most '
                        f'{ABSTRACT_SHARE:.0%} wanted: {" ".join(abstract[:20])}')

    # Feminine forms beside their masculine, in every band: a trade or role is in one form.
    bands = (('short', lambda n: n <= 7), ('medium', lambda n: 8 <= n <= 10),
             ('long', lambda n: n >= LONG))
    shares = []
    for name, fits in bands:
        band_words = [w for w in words[:-5] if fits(len(w))]
        if not band_words:
            continue
        feminine = [w for w in band_words if feminine_masculines(w) & present]
        share = len(feminine) / len(band_words)
        shares.append(f'{name} {len(feminine)} ({share:.1%})')
        if share > FEMININE_SHARE:
            problems.append(f'feminine forms beside their masculine are {share:.1%} of the {name} '
                            f'words, at most {FEMININE_SHARE:.0%} wanted: {" ".join(feminine[:20])}')
    print(f'; feminine forms beside their masculine: {", ".join(shares)}')

    for w, m in sha_feminines(words):
        problems.append(f'colloquial feminine in -ша beside {m}: {w}')
    for m, f in trade_pairs(words):
        problems.append(f'a trade in two forms, keep one: {m} and {f}')
    for w, base in stretched_diminutives(words):
        problems.append(f'a long word stretched from {base}: {w}')
    for removed, kept in kept_forms(denied):
        if kept not in present:
            problems.append(f'denied.tsv keeps {kept} in place of {removed}, but {kept} is not '
                            f'in the list')
    return problems


def main(argv):
    if argv[1:] == ['--not-abstract']:
        for w in sys.stdin.read().split():
            if not ABSTRACT.search(w):
                print(w)
        return 0
    if len(argv) != 3:
        print(f'usage: {argv[0]} WORDS.txt DENIED.tsv | --not-abstract', file=sys.stderr)
        return 2
    words = open(argv[1], encoding='utf-8').read().split('\n')
    if words and words[-1] == '':
        words.pop()
    problems = check(words, read_denied(argv[2]))
    for text in problems[:50]:
        print(f'FAIL: {text}')
    if len(problems) > 50:
        print(f'FAIL: ... and {len(problems) - 50} more')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
