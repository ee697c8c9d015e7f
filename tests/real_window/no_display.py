"""Without a display the game says so itself, in Russian and English, naming the displays it
tried, and ends with status 1: no abort, no Qt advice to reinstall it."""
import os
import subprocess
import sys

from kvarlin_harness import CheckFailed, Session, main


def free_display_number():
    """An X display number with no server: no socket of that number in /tmp/.X11-unix."""
    number = 64999
    while os.path.exists(f"/tmp/.X11-unix/X{number}"):
        number -= 1
    return number


def check(program_dir):
    with Session(program_dir, "no-display") as session:
        empty_runtime = session.work / "empty-runtime"
        empty_runtime.mkdir(mode=0o700)
        number = free_display_number()
        unset = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}
        # what is set | what the message must say it tried
        cases = [
            (unset, "X11 (DISPLAY unset) and Wayland (WAYLAND_DISPLAY unset)"),
            ({**unset, "DISPLAY": f":{number}"},
             f"X11 (DISPLAY=:{number}) and Wayland (WAYLAND_DISPLAY unset)"),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "kvarlin-none",
              "XDG_RUNTIME_DIR": str(empty_runtime)}, "Wayland (WAYLAND_DISPLAY=kvarlin-none)"),
            ({"DISPLAY": None, "QT_QPA_PLATFORM": "xcb"}, "X11 (DISPLAY unset)"),
        ]
        for settings, tried in cases:
            env = {k: v for k, v in os.environ.items() if settings.get(k, v) is not None}
            env.update({k: v for k, v in settings.items() if v is not None})
            shown = " ".join(f"{k}={v}" if v is not None else f"-u {k}"
                             for k, v in settings.items())
            try:
                done = subprocess.run([session.program / "kvarlin"], env=env, timeout=30,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True, errors="replace")
            except subprocess.TimeoutExpired:
                raise CheckFailed(f"{shown}: the game did not end within 30 s") from None
            said = done.stdout
            if done.returncode != 1:
                raise CheckFailed(f"{shown}: exit status {done.returncode}, not 1: {said}")
            if "Кварлин слов: окно не открыть: нет ни одного дисплея" not in said:
                raise CheckFailed(f"{shown}: no Russian message: {said}")
            if "Kvarlin of Words: cannot open its window: no display could be reached." not in said:
                raise CheckFailed(f"{shown}: no English message: {said}")
            if f"  Tried: {tried}." not in said:
                raise CheckFailed(f"{shown}: it does not say it tried {tried}: {said}")
            if "reinstall" in said.lower():
                raise CheckFailed(f"{shown}: Qt's advice to reinstall is shown: {said}")
        print("ok: no display: the game's own message in both languages, naming what it "
              "tried, exit 1")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
