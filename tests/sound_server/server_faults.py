"""The real game, in a real window under Xvfb, through its sound server's faults (the server
as in kvarlin_harness.sound: PulseAudio, or with --server pipewire PipeWire), the sink's
monitor recorded with parec:
  - the server killed while the game is idle, a cue tried meanwhile, the server started
    again: the next cue is heard, whole;
  - the server stopped (SIGSTOP) while the game is idle: «новое слово» shows its length box
    and the window paints the new word while the server is still stopped, and a wrong
    word's box comes after its cue while it still is; once it goes on, a cue is heard;
  - the game ended (Esc on the window) while the new word's cue still sounds: the end of
    the sound at the server is the game's fade, whole, with nothing above 10 kHz louder
    than END_BAND_GOAL.
Prints what it measured; with --check it fails on the first fault.

  server_faults.py GAME-DIR [--check] [--server pulseaudio|pipewire] [--only PHASE]
PHASE is outage, stop or end; without --only, all three run, in that order, in one game."""
import subprocess
import sys

from kvarlin_harness import CheckFailed, Session, WaitedInVain, main, wait_for
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.sound import (Recording, box_after, close_box, end_of_sound, find_cue,
                                   need_server, now, options, start_sound_server, timed_click)

# A fade that reaches the server whole reads about -120 dBFS above 10 kHz (end_of_sound.py);
# a cue cut dead -77 to -95, its fade cut after 2.5 ms -68 to -89.
END_BAND_GOAL = -100
# However long a stopped server is waited for: far beyond any box's coming on a loaded
# machine, and the server stays stopped until then, so a window that waited on it shows
# no box before.
STOPPED_FOR = 15
PHASES = ("outage", "stop", "end")


def ms_since(at):
    return f"{1000 * (now() - at):.0f}"


def check(program_dir, *argv):
    goals, values = options(argv, {"server": "pulseaudio", "only": ""})
    kind, only = values["server"], values["only"]
    if only and only not in PHASES:
        raise CheckFailed(f"no such phase: {only}")
    need_server(kind)
    sys.stdout.reconfigure(line_buffering=True)
    with Session(program_dir, f"faults-{kind}") as session:
        start_desktop(session)
        server = start_sound_server(session, kind)
        sound = session.program / "sound"
        # The new word's cue eight times over (7.2 s), so that the game surely ends while it
        # sounds.
        once = session.work / "new-once.wav"
        (sound / "new.wav").rename(once)
        session.run(["sox", *[once] * 8, sound / "new.wav"])

        game = Game(session, env={"SDL_AUDIODRIVER": "pulseaudio"})
        window = game.window()
        game.frame()

        def new_word(seconds):
            """«новое слово» and its length box, waited for; None if none came."""
            timed_click(game, "новое слово")
            try:
                box = box_after(game, "Игра", after="«новое слово»", seconds=seconds)
            except WaitedInVain:
                return None
            if not box.text().startswith("В слове "):
                raise CheckFailed(f"«новое слово» brought «{box.text()}», not the word's length")
            return box

        def close(box, key="Return"):
            if box is not None:
                close_box(game, box, key)

        def move_once(recording):
            """«ход», its cue looked for in the recording (up to 5 s), and the letter box
            closed again: (heard, find_cue.py's line)."""
            at = timed_click(game, "ход")  # sound.wav, then the letter box
            box = box_after(game, after="«ход»", seconds=10)
            verdict = [False, ""]

            def heard():
                verdict[:] = find_cue(recording.path, sound / "sound.wav", at)
                return verdict[0]
            try:
                wait_for("the move's cue", 5, heard, interval=0.1)
            except WaitedInVain:
                pass  # told and judged by move_heard
            close(box, "Escape")
            return verdict

        def move_heard(recording, when):
            """The move's cue heard whole. A cue that comes while the device is still being
            opened, as the server has only just come back, waits for it 40 ms and no more:
            on a loaded machine the server's first answers may take longer, and that one cue
            is then silence by design. So the move is tried up to three times."""
            for attempt in (1, 2, 3):
                heard, verdict = move_once(recording)
                if heard:
                    print(f"{when}: the move's cue, try {attempt}: {verdict}")
                    return
                print(f"{when}: the move's cue, try {attempt}, not heard: {verdict}")
            goals.missed(f"{when}: the move's cue was not heard")

        def no_stream():
            wait_for("the game's stream to go after its cue", 10,
                     lambda: not server.stream_indices())

        def window_pixels():
            return subprocess.run(["import", "-window", str(window), "gray:-"], check=True,
                                  capture_output=True, timeout=30).stdout

        def say_wrong_word(when):
            timed_click(game, "скажу слово")
            close_box(game, box_after(game, after=f"{when}«скажу слово»"), reply="xyz")

        recording = Recording(session, session.work / "monitor-1.raw")

        if only in ("", "outage"):
            # The server killed while the game is idle; a cue meanwhile is silence, and costs
            # nothing: its box comes as it would with the server.
            recording.stop()
            server.kill()
            at = now()
            box = new_word(10)
            if box is None:
                goals.missed("with the server killed, «новое слово» showed no box")
            print(f"server killed: click to the length box: {ms_since(at)} ms")
            close(box)
            server.start()
            recording = Recording(session, session.work / "monitor-2.raw")
            move_heard(recording, "server started again")

        if only in ("", "stop"):
            # The server stopped while the game is idle: no stream of the game is left on it.
            no_stream()
            before = window_pixels()
            server.stop()
            at = now()
            box = new_word(STOPPED_FOR)
            if box is None:
                goals.missed("with the server stopped, «новое слово» showed no box")
            print(f"server stopped: click to the length box: {ms_since(at)} ms")
            close(box)
            # The window has painted the new word's mask.
            if window_pixels() == before:
                goals.missed("with the server stopped the window did not paint the new word")
            at = now()
            say_wrong_word("server stopped: ")  # a synchronous cue of 1 s
            try:
                box = box_after(game, "Игра", after="the wrong word, the server stopped",
                               seconds=STOPPED_FOR)
            except WaitedInVain:
                box = None
                goals.missed("with the server stopped, no box came after the wrong word")
            print("server stopped: the wrong word's answer to its box, after a cue of 1 s: "
                  f"{ms_since(at)} ms")
            if box is not None and box.text() != "Вы ошиблись.":
                raise CheckFailed(f"the wrong word brought «{box.text()}», not «Вы ошиблись.»")
            close(box)
            server.go_on()
            move_heard(recording, "server going on again")

        if only in ("", "end"):
            # The game ended while the new word's cue sounds, on a fresh stream.
            no_stream()
            at = now()
            box = new_word(10)
            if box is None:
                raise CheckFailed("no box with the word's length")
            close(box)
            game.take_keyboard()
            esc = now()
            game.keys("Escape")
            # Its exit status is not judged: under the sanitizers, 88 bytes that libpulse
            # allocates and nothing frees make it 1 at the end.
            game.wait_end(15, "the game to end on Esc")
            ended = now()
            print(f"Esc to the game's end, while the new word's cue sounds: {ms_since(esc)} ms")
            if (ended - at) * 1000 >= 7000:
                goals.missed("the game ended after the new word's cue, not during it")
            # What the server still plays, recorded.
            recording.wait_recorded_until(ended + 0.3)
            recording.stop()
            band, line = end_of_sound(recording.path, at)
            print(f"the end of the sound: {line}")
            if band > END_BAND_GOAL:
                goals.missed(f"the end is a click: {band:.1f} dBFS above 10 kHz, over "
                             f"{END_BAND_GOAL}")
        else:
            game.take_keyboard()
            game.press_until_ended("Escape", 3)
        print(f"ok: the game's sound came through {kind}'s faults")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
