// Checks the word list and lists every word that a tool flags, for a person to review.
//
//   node curate.mjs WORDS.txt DENIED.tsv REVIEWED.tsv ADDED.txt OUTDIR [--apply]
//
// WORDS.txt is the game's list, one word a line, the last five never drawn. DENIED.tsv holds
// the words taken out, each with its reason (word TAB reason). REVIEWED.tsv holds the flagged
// words that a reviewer read and kept (word TAB flags reviewed TAB note). ADDED.txt holds words
// that were added to the list by hand, one a line.
//
// Written into OUTDIR:
//   flags.tsv  every flagged word of the list: word, band, score, flags, details
//   queue.tsv  the flags that are neither denied nor reviewed yet: the work left to do
//   pairs.tsv  the pairs of list words that could be two spellings of one word
//   report.txt the counts per band and per flag
//   candidates.tsv  nouns that the list lacks, found in four or more of the dictionaries, with
//              no flag of their own and no abstract suffix: a reviewer's pick of words to add
//   long-candidates.tsv  the nouns of 11 letters or more in hunspell-ru's own word list that the
//              list lacks, unmarked, not feminine person nouns and with no abstract suffix: the
//              dictionaries' ranking misses most long compounds (бетономешалка), so these are
//              read as well
// This is the second opinion of tools/curation/curate: it needs the npm packages of
// package-lock.json (npm ci, which needs the network once) and reads the committed FreeDict
// scores; the list itself is made anew by apply.py.
//
// The flags:
//   hunspell  rejected by hunspell-ru
//   yo        reads as another word when its ё is written е (eyo-kernel's "not safe"
//             dictionary, or two spellings among the OpenCorpora readings)
//   form      no OpenCorpora reading as a nominative singular noun
//   mark      every nominative singular noun reading is marked archaic, slang, informal,
//             a name, an abbreviation, or the like
//   second    some other reading of the word carries such a mark: a second meaning to read
//   rare      scores 0 or 1: found in at most one of the nine FreeDict dictionaries into Russian
//   pair      could be another spelling of a word of the list (see pairs.tsv)

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Eyo, notSafeDictionary } from 'eyo-kernel';

const require = createRequire(import.meta.url);
const Az = require('az');
const here = dirname(fileURLToPath(import.meta.url));

const MARKS = ['Arch', 'Slng', 'Infr', 'Vulg', 'Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad',
    'Abbr', 'Erro', 'Dist', 'Litr'];
const SECOND_MARKS = ['Slng', 'Infr', 'Vulg', 'Arch', 'Litr'];
const CANDIDATE_SCORE = 4;
const HUNSPELL_DIC = '/usr/share/hunspell/ru_RU.dic';
const WORD_RULES = join(here, '..', '..', 'tests', 'data', 'word_rules.py');

const [wordsPath, deniedPath, reviewedPath, addedPath, outDir, ...options] = process.argv.slice(2);
if (!outDir) {
    console.error('usage: node curate.mjs WORDS.txt DENIED.tsv REVIEWED.tsv ADDED.txt OUTDIR [--apply]');
    process.exit(2);
}
const apply = options.includes('--apply');

const readLines = (path) => (existsSync(path) ? readFileSync(path, 'utf8').split('\n') : [])
    .filter((line) => line !== '' && !line.startsWith('#'));
const band = (word) => (word.length <= 7 ? 'short' : word.length <= 10 ? 'medium' : 'long');
const plain = (word) => word.toLowerCase().replaceAll('ё', 'е');

function readTable(path, columns) {
    const table = new Map();
    for (const line of readLines(path)) {
        const fields = line.split('\t');
        if (fields.length < columns || fields.some((f) => f.trim() === '')) {
            throw new Error(`${path}: a line without its ${columns} fields: ${line}`);
        }
        table.set(fields[0], fields.slice(1));
    }
    return table;
}

// The commonness score: in how many of the nine FreeDict dictionaries the word is a
// translation, from the committed table (a word missing from it scores 0 or 1).
function freedictScores() {
    const scores = new Map();
    for (const line of readLines(join(here, 'freedict-scores.tsv'))) {
        const [word, score] = line.split('\t');
        scores.set(word, Number(score));
    }
    return scores;
}

function hunspellRejects(words) {
    const output = execFileSync('hunspell', ['-d', 'ru_RU', '-i', 'UTF-8', '-l'],
        { input: words.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 26 });
    return new Set(output.split('\n').filter(Boolean));
}

// The words that carry none of the data check's abstract suffixes.
function notAbstract(words) {
    const output = execFileSync('python3', [WORD_RULES, '--not-abstract'],
        { input: words.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 26 });
    return new Set(output.split('\n').filter(Boolean));
}

function morphology(word) {
    const parses = Az.Morph(word).filter((p) => p.parser === 'Dictionary');
    const has = (p, grammemes) => grammemes.filter((g) => p.tag[g]);
    const describe = (p) => `${p.normalize().word}:${p.tag.toString()}`;
    const nouns = parses.filter((p) => p.tag.NOUN && p.tag.nomn && p.tag.sing && !p.tag.Pltm);
    const flags = [];
    const details = [];
    if (nouns.length === 0) {
        flags.push('form');
        details.push(`readings: ${parses.slice(0, 3).map(describe).join(' ') || 'none'}`);
    } else if (nouns.every((p) => has(p, MARKS).length > 0)) {
        flags.push('mark');
        details.push(`marked: ${nouns.map((p) => `${describe(p)}[${has(p, MARKS)}]`).join(' ')}`);
    }
    const others = parses.filter((p) => has(p, SECOND_MARKS).length > 0 && !nouns.includes(p));
    if (!flags.includes('mark') && others.length > 0) {
        flags.push('second');
        details.push(`also: ${others.map((p) => `${describe(p)}[${has(p, SECOND_MARKS)}]`).join(' ')}`);
    }
    const spellings = new Set(parses.map((p) => p.word));
    return { flags, details, spellings };
}

// Pairs of list words that could be two spellings of one word: one vowel for another
// (тоннель, туннель), a letter doubled or not (метрдотель, метрдотел), or a letter more at the
// end (орангутан, орангутанг).
const VOWELS = new Set('аеёиоуыэюя');
function spellingPairs(words) {
    const set = new Set(words);
    const byPattern = new Map();
    const pairs = [];
    for (const word of words) {
        for (let i = 0; i < word.length; ++i) {
            if (VOWELS.has(word[i])) {
                const pattern = word.slice(0, i) + '*' + word.slice(i + 1);
                byPattern.set(pattern, [...(byPattern.get(pattern) ?? []), word]);
            }
            const shorter = word.slice(0, i) + word.slice(i + 1);
            const doubled = word[i] === word[i - 1] || word[i] === word[i + 1];
            if (shorter.length >= 4 && set.has(shorter) && (doubled || i === word.length - 1)) {
                pairs.push([shorter, word]);
            }
        }
    }
    for (const list of byPattern.values()) {
        for (let a = 0; a < list.length; ++a) {
            for (let b = a + 1; b < list.length; ++b) {
                if (list[a].length >= 5) {
                    pairs.push([list[a], list[b]]);
                }
            }
        }
    }
    const unique = new Map(pairs.map(([a, b]) => [[a, b].sort().join(' '), [a, b].sort()]));
    return [...unique.values()].sort((x, y) => x[0].localeCompare(y[0], 'ru'));
}

function bandCounts(words) {
    const counts = { short: 0, medium: 0, long: 0 };
    for (const word of words.slice(0, -5)) {
        counts[band(word)] += 1;
    }
    return counts;
}

Az.Morph.init(join(here, 'node_modules', 'az', 'dicts'), () => {
    let words = readLines(wordsPath);
    const denied = readTable(deniedPath, 2);
    const reviewed = readTable(reviewedPath, 3);
    const added = readLines(addedPath);
    const before = bandCounts(words);
    if (apply) {
        // The list is made anew by apply.py (tools/curation/curate --apply), into a file of its
        // own; this script only reads it.
        console.error('--apply is done by tools/curation/curate --apply');
        process.exit(2);
    }

    const scores = freedictScores();
    const rejects = hunspellRejects(words);
    const eyo = new Eyo();
    eyo.dictionary.set(notSafeDictionary);
    const pairs = spellingPairs(words);
    const inPair = new Set(pairs.flat());

    const tsv = (list) => list.map((r) => r.join('\t')).join('\n') + (list.length ? '\n' : '');
    const rows = [];
    const queue = [];
    const flagCounts = {};
    for (const word of words) {
        const score = scores.get(word) ?? 0;
        const morph = morphology(word);
        const flags = [...morph.flags];
        const details = [...morph.details];
        if (rejects.has(word)) {
            flags.push('hunspell');
        }
        const lint = eyo.lint(word);
        const yoSpellings = [...morph.spellings].filter((s) => s !== word && plain(s) === word);
        if (lint.length > 0 || (yoSpellings.length > 0 && morph.spellings.has(word))) {
            flags.push('yo');
            details.push(`ё: ${[...new Set([...lint.map((l) => l.after), ...morph.spellings])].join('/')}`);
        }
        if (score <= 1) {
            flags.push('rare');
        }
        if (inPair.has(word)) {
            flags.push('pair');
        }
        if (flags.length === 0) {
            continue;
        }
        for (const flag of flags) {
            flagCounts[flag] = (flagCounts[flag] ?? 0) + 1;
        }
        const row = [word, band(word), score, flags.join(','), details.join('; ')];
        rows.push(row);
        const seen = new Set((reviewed.get(word)?.[0] ?? '').split(','));
        if (!denied.has(word) && flags.some((f) => !seen.has(f))) {
            queue.push(row);
        }
    }

    // Words to add: common in the dictionaries, clean of every flag, and not abstract by the
    // data check's own suffixes (tests/data/word_rules.py).
    const inList = new Set(words);
    const fresh = (w) => !inList.has(w) && !denied.has(w);
    const common = [...scores].filter(([w, n]) => n >= CANDIDATE_SCORE && w.length >= 3 && fresh(w));
    const concrete = notAbstract(common.map(([w]) => w));
    const commonRejects = hunspellRejects(common.map(([w]) => w));
    const firstReadingNoun = (w) => {
        const parses = Az.Morph(w).filter((p) => p.parser === 'Dictionary');
        return parses.length > 0 && parses[0].tag.NOUN && parses[0].tag.nomn && parses[0].tag.sing;
    };
    const candidates = common.filter(([w]) => concrete.has(w) && !commonRejects.has(w)
        && eyo.lint(w).length === 0 && morphology(w).flags.length === 0 && firstReadingNoun(w))
        .map(([w, n]) => [w, band(w), n])
        .sort((x, y) => y[2] - x[2] || x[0].localeCompare(y[0], 'ru'));

    // Long nouns of hunspell-ru's word list (its stems; a noun's stem is its nominative).
    const stems = readFileSync(HUNSPELL_DIC, 'utf8').split('\n').slice(1)
        .map((line) => line.split('/')[0]).filter((w) => /^[а-я]{11,}$/.test(w) && fresh(w));
    const longConcrete = notAbstract(stems);
    const longCandidates = stems.filter((w) => longConcrete.has(w) && firstReadingNoun(w)
        && morphology(w).flags.length === 0 && eyo.lint(w).length === 0
        && !Az.Morph(w).some((p) => p.tag.anim && p.tag.femn))
        .map((w) => [w, scores.get(w) ?? 0]);

    mkdirSync(outDir, { recursive: true });
    writeFileSync(join(outDir, 'candidates.tsv'), tsv(candidates));
    writeFileSync(join(outDir, 'long-candidates.tsv'), tsv(longCandidates));
    writeFileSync(join(outDir, 'flags.tsv'), tsv(rows));
    writeFileSync(join(outDir, 'queue.tsv'), tsv(queue));
    writeFileSync(join(outDir, 'pairs.tsv'), tsv(pairs));
    const after = bandCounts(words);
    const report = [
        `lines: ${words.length}`,
        `drawable per band before: short ${before.short}, medium ${before.medium}, long ${before.long}`,
        `drawable per band now:    short ${after.short}, medium ${after.medium}, long ${after.long}`,
        `flags: ${Object.entries(flagCounts).map(([f, n]) => `${f} ${n}`).join(', ')}`,
        `pairs that could be two spellings: ${pairs.length}`,
        `denied: ${denied.size}, reviewed and kept: ${reviewed.size}, added: ${added.length}`,
        `left to review: ${queue.length}`,
    ].join('\n') + '\n';
    writeFileSync(join(outDir, 'report.txt'), report);
    process.stdout.write(report);
});
