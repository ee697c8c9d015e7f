#!/usr/bin/env python3
"""The tool that makes a new word list from the review's decisions, on small hand-made lists.

    apply_test.py APPLY.py
"""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

APPLY = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'curation', 'apply.py')
apply_module = importlib.util.spec_from_file_location('apply', APPLY)
apply_tool = importlib.util.module_from_spec(apply_module)
apply_module.loader.exec_module(apply_tool)

BODY = ['кот', 'пес', 'дом', 'сад', 'лес', 'мост', 'печь', 'луна', 'река', 'гора']
OLD_TAIL = ['облако', 'ромашка', 'чайник', 'береза', 'подушка']
NEW_TAIL = ['вздох', 'миг', 'зевота', 'икота', 'ответ']


class Apply(unittest.TestCase):
    def test_denied_out_added_in_tail_last(self):
        denied = {'печь': 'two forms of one word: печка is kept', 'ромашка': 'for the test'}
        new = apply_tool.apply(BODY + OLD_TAIL, denied, ['печка', 'кот', 'печь', 'еда'],
                               NEW_TAIL)
        self.assertEqual(new[-5:], NEW_TAIL)
        body = new[:-5]
        # Out: the denied words, wherever they stood. In: the added words not already there nor
        # denied, and the old tail's words but the denied one, among the drawable lines.
        self.assertNotIn('печь', new)
        self.assertNotIn('ромашка', new)
        self.assertEqual(sorted(body), sorted(
            [w for w in BODY if w != 'печь'] + ['облако', 'чайник', 'береза', 'подушка', 'печка',
                                              'еда']))
        self.assertEqual(len(new), len(set(new)))

    def test_same_result_every_run_and_rerun_changes_nothing(self):
        args = (BODY + OLD_TAIL, {'лес': 'for the test'}, ['еда', 'двор', 'пыль'], NEW_TAIL)
        first = apply_tool.apply(*args)
        self.assertEqual(apply_tool.apply(*args), first)
        self.assertEqual(apply_tool.apply(first, *args[1:]), first)

    def test_the_tail_must_be_five_words_none_denied(self):
        with self.assertRaises(ValueError):
            apply_tool.apply(BODY, {}, [], NEW_TAIL[:4])
        with self.assertRaises(ValueError):
            apply_tool.apply(BODY, {'миг': 'for the test'}, [], NEW_TAIL)

    def test_writes_a_new_file_and_never_the_list_itself(self):
        with tempfile.TemporaryDirectory() as work:
            paths = {name: os.path.join(work, name) for name in
                     ('words.txt', 'denied.tsv', 'added.txt', 'tail.txt', 'new.txt')}
            for name, lines in (('words.txt', BODY + OLD_TAIL),
                                ('denied.tsv', ['# a comment', 'печь\tfor the test']),
                                ('added.txt', ['# a comment', 'печка']),
                                ('tail.txt', NEW_TAIL)):
                with open(paths[name], 'w', encoding='utf-8') as out:
                    out.write('\n'.join(lines) + '\n')
            run = [sys.executable, APPLY, paths['words.txt'], paths['denied.tsv'],
                   paths['added.txt'], paths['tail.txt']]
            done = subprocess.run(run + [paths['new.txt']], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            new = open(paths['new.txt'], encoding='utf-8').read()
            self.assertTrue(new.endswith('ответ\n'))
            self.assertIn('печка\n', new)
            self.assertNotIn('печь\n', new)
            before = open(paths['words.txt'], encoding='utf-8').read()
            refused = subprocess.run(run + [paths['words.txt']], capture_output=True, text=True)
            self.assertEqual(refused.returncode, 2)
            self.assertEqual(open(paths['words.txt'], encoding='utf-8').read(), before)


if __name__ == '__main__':
    unittest.main()
