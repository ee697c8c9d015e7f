"""What the checks of input during a cue share: a word list whose first word opens one
position per letter, long cue files, the places of the window's buttons read before a cue
(while the game plays a cue it answers nobody, the accessibility bus included), the watch
that no box comes while a cue surely still plays, and the X server's word of every window
the game makes."""
import re
import time
import wave

from . import reader, x11
from .waiting import CheckFailed, now_ms, wait_for

# «lemon» has five letters that differ, so a letter the mask hides opens one position and
# plays one cue. It is in Latin letters, which xdotool types through the X server's own
# keyboard map (a Cyrillic one it maps in for each key, and Qt may read the key before the
# map). The short words' band draws from the first three lines (the last five never come
# up) and redraws the two longer ones, which only give the other bands a word each.
LEMON_WORDS = ["lemon", "картошка", "велосипедист", "кот", "дом", "лес", "сад", "мир"]
LEMON = "lemon"

BUTTONS = ("новое слово", "ход", "скажу слово", "куплю букву")


def write_word_list(session, words_tool, words=LEMON_WORDS):
    """Encodes the words with kvarlin-words into the session's copy of the game."""
    source = session.work / "words.txt"
    source.write_text("".join(w + "\n" for w in words), encoding="utf-8")
    session.run([words_tool, "encode", source, session.program / "words.dat"])


def write_silent_cue(path, seconds):
    """A cue file of that many seconds of silence (16-bit mono at 44.1 kHz)."""
    with wave.open(str(path), "wb") as cue:
        cue.setnchannels(1)
        cue.setsampwidth(2)
        cue.setframerate(44100)
        cue.writeframes(bytes(2 * 44100 * seconds))


def write_tone_cue(session, path, seconds):
    """A cue file of a quiet 440 Hz tone of that many seconds, made by sox."""
    session.run(["sox", "-n", "-r", "44100", "-b", "16", "-c", "1", path, "synth", seconds,
                 "sine", "440", "fade", "0.01", seconds, "0.01", "vol", "0.1"])


def hidden_letter(game, word=LEMON):
    """A letter of the word that the word field still hides."""
    mask = game.field()
    if mask is None or len(mask) != len(word):
        raise CheckFailed(f"the word field shows «{mask}», not a mask of «{word}»")
    for shown, letter in zip(mask, word):
        if shown == "*":
            return letter
    raise CheckFailed(f"the field «{mask}» hides no letter")


def places(game, names=BUTTONS):
    """The middle of each named control on the screen, as the toolkit reports it, read while
    the game answers; a click during a cue goes there."""
    return {name: reader.centre(game.control(name)) for name in names}


def boxes_shown(game):
    """The game's visible X windows other than its main window: its boxes, as the X server
    knows them (the game itself is not asked)."""
    return [w for w in x11.visible_windows(game.pid) if w != game.window()]


def no_box_until(game, since_ms, until_ms, what):
    """Fails if the game shows a box before until_ms after since_ms (now_ms clock): the cue
    surely still plays until then. A box counts only if the look that found it was over by
    then: a loaded machine may look less often and more slowly, never too late."""
    while True:
        shown = boxes_shown(game)
        looked = now_ms() - since_ms
        if looked >= until_ms:
            return
        if shown:
            raise CheckFailed(f"{what} ({looked:.0f} ms after the cue began)")
        time.sleep(0.05)



# The X server gives each client its windows' ids under a base of its own, the bits above
# this mask (Xvfb's, as every X.Org server's with its default number of clients).
CLIENT_ID_MASK = 0x1FFFFF
CREATED = re.compile(r"CreateNotify event.*\n\s*parent (0x[0-9a-f]+), window (0x[0-9a-f]+)")


class NewWindows:
    """Every top-level window created on the screen from now on, as the X server tells it
    (xev on the root window): a box that opens and closes at once shows here, whether or not
    the window manager got round to managing it in between."""

    def __init__(self, session):
        self.xev = session.start("new-windows", ["xev", "-root", "-event", "substructure",
                                                 "-event", "property"])
        self.session = session
        # The watch runs once xev tells of a property set on the root window: until it
        # listens, the property is set again at each look.
        wait_for("xev to watch the root window", 10, self._on)

    def _on(self):
        if self.xev.ended():
            raise CheckFailed(f"xev ended: {self.xev.last_lines()}")
        if "(_KVARLIN_WATCH)" in self.xev.output():
            return True
        self.session.run(["xprop", "-root", "-f", "_KVARLIN_WATCH", "8s", "-set",
                          "_KVARLIN_WATCH", "on"])
        return False

    def of(self, window):
        """The top-level windows created so far by the client that owns window."""
        base = window & ~CLIENT_ID_MASK
        return [int(made, 16) for parent, made in CREATED.findall(self.xev.output())
                if int(made, 16) & ~CLIENT_ID_MASK == base]
