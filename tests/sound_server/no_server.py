"""The real game, in a real window under Xvfb, on a machine with no sound at all: no sound
server in its runtime directory, and an ALSA that knows no device (an empty configuration),
with SDL left to choose its driver. Its threads must not wake while it is idle, before its
first cue and after it (SDL's ALSA driver looks for new cards ten times a second while it
runs), and each «новое слово» shows its box; the time from the click to the box is
measured for the first cue, which starts SDL's audio, and for a later one.
Prints what it measured; with --check it fails when a figure misses its goal.

  no_server.py GAME-DIR [--check]"""
import sys
import time

from kvarlin_harness import CheckFailed, Session, main
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.sound import box_after, close_box, now, options, timed_click, wakeups

# Wake-ups a second of all the game's threads while idle. Nothing of the game's own wakes
# then; the goal leaves room for what a loaded machine makes a sleeping thread count (a
# stray switch when the kernel moves it), far under the ten a second of a driver that polls.
IDLE_WAKEUPS_GOAL = 2


def check(program_dir, *argv):
    goals, _ = options(argv, {})
    sys.stdout.reconfigure(line_buffering=True)
    with Session(program_dir, "no-sound") as session:
        start_desktop(session)
        asound = session.work / "asound.conf"
        asound.write_text("")
        game = Game(session, env={"SDL_AUDIODRIVER": None, "PULSE_SERVER": None,
                                  "PIPEWIRE_RUNTIME_DIR": str(session.runtime),
                                  "ALSA_CONFIG_PATH": str(asound)})
        game.frame()

        def idle_check(when):
            woke, report = wakeups(game.pid, 5)
            print(f"idle, {when}: wake-ups a second: {report}")
            if woke > IDLE_WAKEUPS_GOAL:
                goals.missed(f"idle wake-ups over {IDLE_WAKEUPS_GOAL} a second, {when}: {report}")

        def new_word(which):
            at = timed_click(game, "новое слово")
            box = box_after(game, "Игра", after=f"«новое слово», {which}", seconds=10)
            print(f"{which}: click to the length box: {1000 * (now() - at):.0f} ms")
            if not box.text().startswith("В слове "):
                raise CheckFailed(f"«новое слово» brought «{box.text()}», not the word's length")
            close_box(game, box)

        # The measurement's window: the idle game 3 to 8 s after its start.
        time.sleep(3)
        idle_check("3-8 s after start")
        new_word("first cue")
        new_word("later cue")
        # The measurement's window: well past the cues, and whatever their tries for a device
        # started.
        time.sleep(2)
        idle_check("after the cues")
        game.take_keyboard()
        game.press_until_ended("Escape", 3, expect=0)
        print("ok: the game ran without any sound")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
