#!/usr/bin/env python3
"""The word-list rules on small hand-made lists: what each rule must find, and the look-alike
pairs that it must leave alone."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import word_rules  # noqa: E402


class Rules(unittest.TestCase):
    def test_abstract_suffixes(self):
        for word, abstract in [('благодарность', True), ('королевство', True),
                               ('путешествие', True), ('произношение', True),
                               ('десятилетие', True), ('электростанция', False),
                               ('организация', True), ('информатика', True),
                               ('холодильник', False), ('простокваша', False)]:
            with self.subTest(word=word):
                self.assertEqual(bool(word_rules.ABSTRACT.search(word)), abstract)

    def test_feminine_forms(self):
        for feminine, masculine in [('студентка', 'студент'), ('учительница', 'учитель'),
                                    ('воспитанница', 'воспитанник'), ('однофамилица', 'однофамилец'),
                                    ('односельчанка', 'односельчанин'), ('кассирша', 'кассир'),
                                    ('библиотекарша', 'библиотекарь'), ('поэтесса', 'поэт'),
                                    ('героиня', 'герой'), ('повариха', 'повар'),
                                    ('телеведущая', 'телеведущий'), ('царица', 'царь')]:
            with self.subTest(feminine=feminine):
                self.assertIn(masculine, word_rules.feminine_masculines(feminine))
        # A container in -ница is no feminine of its contents.
        self.assertNotIn('сахар', word_rules.feminine_masculines('сахарница'))

    def test_trade_pairs(self):
        # Each ending pair that names a trade, a sport or a role in two forms, and in every band.
        pairs = [('летчик', 'летчица'), ('буфетчик', 'буфетчица'), ('спортсмен', 'спортсменка'),
                 ('гитарист', 'гитаристка'), ('гимнаст', 'гимнастка'), ('лаборант', 'лаборантка'),
                 ('студент', 'студентка'), ('садовник', 'садовница'), ('учитель', 'учительница'),
                 ('иностранец', 'иностранка'), ('певец', 'певица'), ('пловец', 'пловчиха'),
                 ('горожанин', 'горожанка'), ('односельчанин', 'односельчанка'),
                 ('пенсионер', 'пенсионерка'), ('акробат', 'акробатка'), ('чемпион', 'чемпионка'),
                 ('циркач', 'циркачка'), ('чародей', 'чародейка'), ('санитар', 'санитарка'),
                 ('сосед', 'соседка'), ('бегун', 'бегунья'), ('рыбак', 'рыбачка'),
                 ('земляк', 'землячка')]
        for male, female in pairs:
            with self.subTest(pair=male):
                self.assertEqual(word_rules.trade_pairs([male, female, 'кот']), [(male, female)])
                # One form alone is no fault.
                self.assertEqual(word_rules.trade_pairs([female, 'кот']), [])

    def test_trade_look_alikes(self):
        # A person and a thing, two things, or a word that only ends like a feminine.
        for words in [['ключик', 'ключица'], ['мельник', 'мельница'], ['кузнец', 'кузница'],
                      ['свинец', 'свинка'], ['мотор', 'моторка'], ['молочник', 'молочница'],
                      ['горчичник', 'горчичница'], ['конник', 'конница'], ['банщик', 'уборщица'],
                      ['сад', 'садка'], ['кот', 'котка']]:
            with self.subTest(words=words):
                self.assertEqual(word_rules.trade_pairs(words), [])

    def test_sha_feminines(self):
        words = ['кассир', 'кассирша', 'секретарь', 'секретарша', 'каша', 'груша', 'ка']
        self.assertEqual(sorted(word_rules.sha_feminines(words)),
                         [('кассирша', 'кассир'), ('секретарша', 'секретарь')])

    def test_stretched_diminutives(self):
        words = ['крокодил', 'крокодильчик', 'поросенок', 'поросеночек', 'колокол',
                 'колокольчик', 'попугай', 'попугайчик']
        # колокольчик and попугайчик come from words of 7 letters: not stretched.
        self.assertEqual(sorted(word_rules.stretched_diminutives(words)),
                         [('крокодильчик', 'крокодил'), ('поросеночек', 'поросенок')])

    def test_kept_forms(self):
        denied = {'табуретка': 'two forms of one word: табурет is kept',
                  'пожарник': 'colloquial form: пожарный is the word',
                  'уборщик': "one of a trade's two forms: уборщица, the common name, is kept",
                  'конопля': 'drug'}
        self.assertEqual(sorted(word_rules.kept_forms(denied)),
                         [('пожарник', 'пожарный'), ('табуретка', 'табурет'),
                          ('уборщик', 'уборщица')])

    def test_shares_of_the_long_words(self):
        # Ten drawable long words, then five undrawn short ones.
        tail = ['кот', 'дом', 'сад', 'лес', 'мир']
        things = ['холодильник', 'посудомойка', 'телевизорик', 'огнетушитель', 'подстаканник',
                  'пододеяльник', 'бомбоубежище', 'калькулятор', 'микроавтобус']
        self.assertEqual(word_rules.check(things + ['благодарность'] + tail, {}), [])
        problems = word_rules.check(things[:8] + ['благодарность', 'королевство'] + tail, {})
        self.assertEqual(len(problems), 1)
        self.assertIn('abstract nouns are 20.0%', problems[0])
        problems = word_rules.check(things + ['телеведущий', 'телеведущая'] + tail, {})
        self.assertEqual(len(problems), 1)
        self.assertIn('feminine forms beside their masculine are 9.1% of the long words',
                      problems[0])
        # The share is of each band: two short feminine forms among twenty short words.
        short = ['царь', 'царица', 'герой', 'героиня'] + [f'кот{letter}' for letter in 'абвгдежзиклмнопр']
        problems = word_rules.check(short + things + ['благодарность'] + tail, {})
        self.assertEqual(len(problems), 1)
        self.assertIn('feminine forms beside their masculine are 10.0% of the short words',
                      problems[0])


if __name__ == '__main__':
    unittest.main()
