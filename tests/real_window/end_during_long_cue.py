"""An Esc, or a close request, while a letter's cue of 3 s plays (a long op.wav in a copy of
the game's folder; no box follows that cue) waits for the cue: the window stays up until
the cue has ended, and the process ends soon after it, with status 0; a copy started 0.3 s
later gets its window, since the one-copy name is free again.
The word list's first word, «lemon», has five letters that differ: a letter the mask
hides opens one position and plays the cue once, and leaves the word unsolved.

The times here are the behaviour: the cue's length is what the end must wait for, the end
must follow it closely, and the next copy must find the name free a moment after."""
import sys
import time

from kvarlin_harness import CheckFailed, Session, main, now_ms
from kvarlin_harness import x11
from kvarlin_harness.cues import hidden_letter, write_tone_cue, write_word_list
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.desktops import start_window_manager

CUE_MS = 3000
# From the cue's end to the process's end, in milliseconds: the handler's rest and the exit,
# with room for a loaded machine. The check prints the figure of each run.
BOUND_MS = 1500


def end_during_cue(session, how, send_close):
    game = Game(session, managed=True, name=f"game-{how}")
    game.frame()
    game.take_keyboard()
    game.click("новое слово")
    game.box(after=f"{how}: «новое слово»").answer()
    letter = hidden_letter(game)
    game.take_keyboard()
    game.click("ход")
    box = game.box(after=f"{how}: «ход»")
    box.take_keyboard()
    game.type(letter)
    # The cue starts once the letter box has closed: not before this, nor ends before it + 3 s.
    answered = now_ms()
    game.keys("Return")
    box.wait_closed(20, f"{how}: the letter box to close")
    closed = now_ms()  # the cue had started by then, or starts at once
    window = game.window()
    x11.give_keyboard(window, True)
    # Well inside the cue, which shows no sign of its own from outside while it plays.
    time.sleep(0.5)
    if how == "Escape":
        game.keys("Escape")
    else:
        session.run([send_close, window])
    # Until the cue has surely not ended yet, the game runs and shows its window.
    while now_ms() - answered < CUE_MS - 100:
        if game.ended():
            raise CheckFailed(f"{how}: the game ended {now_ms() - answered:.0f} ms after the "
                              "cue began, before its end")
        if window not in x11.visible_windows(game.pid):
            raise CheckFailed(f"{how}: the window went before the cue's end")
        time.sleep(0.05)
    # The end's moment, looked for closely: the figure is what is checked.
    while not game.ended() and now_ms() - answered < CUE_MS + 5000:
        time.sleep(0.002)
    gone = now_ms()
    if not game.ended():
        raise CheckFailed(f"{how}: the game still ran 5 s after the cue")
    game.wait_end(1, f"{how}: the game to end", expect=0)
    # The cue ended between answered + 3 s and closed + 3 s.
    late = gone - answered - CUE_MS
    early = gone - closed - CUE_MS
    print(f"{how} during the cue: the process ended {early:.0f} to {late:.0f} ms after the "
          "cue's end")
    if late < 0:
        raise CheckFailed(f"{how}: the process ended before the cue's end")
    if early > BOUND_MS:
        raise CheckFailed(f"{how}: the process ended {early:.0f} ms after the cue's end, "
                          f"over {BOUND_MS} ms")
    if game.output().strip():
        raise CheckFailed(f"{how}: the game wrote: {game.output()}")

    # What is checked: a copy started 0.3 s after the end, not as soon as the name is free.
    time.sleep(0.3)
    again = Game(session, managed=True, name=f"again-{how}")
    try:
        again.window()
    except CheckFailed as failure:
        raise CheckFailed(f"{how}: a copy started 0.3 s after the end showed no window "
                          f"({failure})") from failure
    again.press_until_ended("Escape", 3, expect=0)
    print(f"ok: {how} during a 3-s cue ended the game after the cue, and the next start got "
          "a window")


def check(program_dir, send_close, words_tool):
    with Session(program_dir, "end-during-long-cue") as session:
        write_word_list(session, words_tool)
        write_tone_cue(session, session.program / "sound" / "op.wav", CUE_MS // 1000)
        start_desktop(session)
        start_window_manager(session, "openbox")
        for how in ("Escape", "close"):
            end_during_cue(session, how, send_close)


if __name__ == "__main__":
    main(check, *sys.argv[1:])
