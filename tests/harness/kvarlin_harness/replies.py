"""Replies to the game's input boxes that hold Russian letters. xdotool types a letter that
the X server's keyboard map lacks (every Cyrillic one: Xvfb's map is the US one) by mapping
it onto a spare key, pressing that key and undoing the map; a game slowed by a loaded
machine reads the key after the map is undone, and the letter is lost. Such a reply is put
into the box's entry through the accessibility bus instead (the entry's editable text), and
read back from there, before Return is pressed on the keyboard as a player presses it.
Replies in the keyboard map's own letters are typed as a player types them."""
import pyatspi

from . import reader, x11
from .waiting import CheckFailed, wait_for


def typable(reply):
    return all(32 < ord(char) < 127 for char in reply)


def answer(box, reply=None, seconds=15):
    """Box.answer, with a reply the keyboard map cannot type put into the entry."""
    if not reply or typable(reply):
        box.answer(reply, seconds)
        return
    entries = [node for node in reader.descendants(box.node)
               if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    if len(entries) != 1:
        raise CheckFailed(f"{box} has {len(entries)} entries, not one, for the reply «{reply}»")
    if not entries[0].queryEditableText().setTextContents(reply):
        raise CheckFailed(f"the entry of {box} refused the reply «{reply}»")
    wait_for(f"the entry of {box} to read «{reply}»", seconds,
             lambda: reader.text_of(entries[0]) == reply)
    box.take_keyboard()
    x11.press("Return")
    box.wait_closed(seconds, f"{box}, answered with «{reply}», to close")
