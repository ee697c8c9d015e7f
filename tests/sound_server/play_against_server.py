"""Plays the real game, in a real window under Xvfb, against a sound server of its own, in a
private runtime directory: PulseAudio (`pulseaudio -n`, a null sink and the native protocol
only), or with --server pipewire PipeWire as GNOME runs it (pipewire, wireplumber and
pipewire-pulse, on the session bus, with a null sink). The sink's monitor is recorded with
parec. Prints what it measured; with --check it fails when a figure misses its goal:
  - the new word's cue arrives at the server, its samples those of new.wav;
  - 3 s after a cue the game holds no stream that runs, and the sink is idle;
  - the game's threads together wake at most twice a second while no cue sounds;
  - the mixer shows the stream as the game's: its name, its icon (APP-ID), a Russian
    stream name and the role of a game's sounds.

  play_against_server.py GAME-DIR APP-ID [--check] [--server pulseaudio|pipewire]"""
import os
import shutil
import sys
import time

from kvarlin_harness import CheckFailed, Session, main
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.sound import (Recording, box_after, close_box, find_cue, need_server, now,
                                   options, start_sound_server, timed_click, wakeups)

IDLE_WAKEUPS_GOAL = 2


def within(seconds, probe):
    """True once probe is, False after `seconds`: for a wait whose outcome a later oracle
    judges (a cue looked for early is looked for again, and judged, at the end)."""
    deadline = time.monotonic() + seconds
    while not probe():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return True


def check(program_dir, app_id, *argv):
    goals, values = options(argv, {"server": "pulseaudio"})
    kind = values["server"]
    need_server(kind)
    sys.stdout.reconfigure(line_buffering=True)
    with Session(program_dir, f"sound-{kind}") as session:
        start_desktop(session)
        server = start_sound_server(session, kind)
        sound = session.program / "sound"
        # A synchronous cue long enough to be measured: a wrong word's, 3 s.
        session.run(["sox", "-n", "-r", "44100", "-b", "16", "-c", "1", sound / "slwhist.wav",
                     "synth", "3", "sine", "440", "fade", "0.01", "3", "0.01", "vol", "0.1"])

        def state():
            streams = " ".join(f"{i} {s}" for i, s in server.streams())
            return f"streams: {streams} sink: {server.sink_state()}"

        def idle_check(when, note=""):
            woke, report = wakeups(game.pid, 5)
            print(f"idle, {when}: wake-ups a second: {report}")
            if woke > IDLE_WAKEUPS_GOAL:
                goals.missed(f"idle wake-ups over {IDLE_WAKEUPS_GOAL} a second{note}: {report}")

        game = Game(session, env={"SDL_AUDIODRIVER": "pulseaudio"})
        game.frame()
        # The measurement's window: the idle game 3 to 8 s after its start.
        time.sleep(3)
        idle_check("3-8 s after start")
        print(f"  {state()}")

        recording = Recording(session, session.work / "monitor.raw")
        clicked = timed_click(game, "новое слово")  # new.wav, then the length box
        box = box_after(game, "Игра", after="«новое слово»")
        if not box.text().startswith("В слове "):
            raise CheckFailed(f"«новое слово» brought «{box.text()}», not the word's length")
        # The measurement: the move's cue comes about 1.4 s after the first, while a stream
        # that a cue has just used may still be about.
        time.sleep(1.2)
        close_box(game, box, "Return")

        later = timed_click(game, "ход")  # sound.wav, then the letter box
        box = box_after(game, after="«ход»")
        # The cue whole at the server before the next one may start (judged at the end).
        within(3, lambda: find_cue(recording.path, sound / "sound.wav", later)[0])
        close_box(game, box, "Escape")

        timed_click(game, "скажу слово")
        box = box_after(game, after="«скажу слово»")
        close_box(game, box, reply="xyz")  # its 3-s cue holds the game
        # The stream as the mixer shows it, read as soon as it runs (on a loaded machine the
        # cue may be over by the end of the count of wake-ups below).
        within(3, lambda: any(s == "RUNNING" for _, s in server.streams()))
        print(f"  {state()}")
        for key, expected in (("application.name", "Кварлин слов"),
                              ("application.icon_name", app_id),
                              ("media.name", "Звуки игры"), ("media.role", "game")):
            value = server.stream_property(key)
            print(f"  {key}: {value}")
            if value != expected:
                goals.missed(f"the stream's {key} is «{value}», not «{expected}»")
        _, during = wakeups(game.pid, 2)
        print(f"during a synchronous cue: wake-ups a second: {during}")
        box = box_after(game, "Игра", after="the wrong word's cue")
        cue_ended = now()
        if box.text() != "Вы ошиблись.":
            raise CheckFailed(f"the wrong word brought «{box.text()}», not «Вы ошиблись.»")
        close_box(game, box, "Return")
        # The measurement's mark: 3 s after the cue's end.
        time.sleep(max(0.0, cue_ended + 3 - now()))
        held = server.streams()
        print(f"3 s after the cue: {state()}")
        if any(s == "RUNNING" for _, s in held):
            goals.missed("3 s after the cue the game still holds a running stream")
        idle_check("3-8 s after the cue", " after a cue")

        again = timed_click(game, "ход")  # once more, after the idle time
        box = box_after(game, after="«ход» once more")
        within(3, lambda: find_cue(recording.path, sound / "sound.wav", again)[0])
        close_box(game, box, "Escape")
        recording.stop()

        (session.work / "monitor.raw.clicks").write_text(f"clicks at {clicked} {later} {again}\n")
        keep = os.environ.get("KVARLIN_KEEP_RECORDING")
        if keep:
            for path in session.work.glob("monitor.raw*"):
                shutil.copy(path, keep)
        for cue, at, what, label in (
                ("new.wav", clicked, "the new word's cue",
                 "first cue (new.wav), click to the first sample at the server"),
                ("sound.wav", later, "the move's cue",
                 "later cue (sound.wav, 1.4 s after the first)"),
                ("sound.wav", again, "the move's cue",
                 "later cue (sound.wav, after 8 s of silence)")):
            heard, line = find_cue(recording.path, sound / cue, at)
            if not heard:
                goals.missed(f"{what} did not arrive as {cue}: {line}")
            print(f"{label}: {line}")

        # Its exit status is not judged: under the sanitizers, 88 bytes that libpulse
        # allocates and nothing frees make it 1 at the end.
        game.take_keyboard()
        game.press_until_ended("Escape", 3)
        print(f"ok: the game played against its own {kind}")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
