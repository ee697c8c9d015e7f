"""A sound server of the session's own, in its runtime folder: PulseAudio (`pulseaudio -n`, a
null sink at the cues' format and the native protocol only), or PipeWire as GNOME runs it
(pipewire, wireplumber and pipewire-pulse on the session bus, a null sink, the graph at the
cues' rate). Either can be killed (as a crash), started again, stopped (SIGSTOP) and let go
on; the null sink's monitor can be recorded (tests/sound_server/record.py)."""
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

from . import reader, x11
from .buses import start_session_bus
from .session import need_programs
from .waiting import CheckFailed, wait_for

SINK_NAME = "kvarlin"
# The sink takes the cues' own format, so that nothing is resampled or mixed on the way.
SINK = f"sink_name={SINK_NAME} rate=44100 channels=1 format=s16le"
SOUND_CHECKS = Path(__file__).resolve().parents[2] / "sound_server"
KINDS = ("pulseaudio", "pipewire")


def _quiet(argv, timeout=10):
    """Runs a client of the server; its exit status, or None when it did not end in time
    (a stopped server keeps its clients waiting)."""
    try:
        return subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return None


def _pactl(*args):
    done = subprocess.run(["pactl", *args], capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        raise CheckFailed(f"pactl {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


class SoundServer:
    def __init__(self, session, kind):
        if kind not in KINDS:
            raise CheckFailed(f"no such sound server: {kind}")
        self.session = session
        self.kind = kind
        self.processes = []

    # -- what the server answers

    def answers(self):
        return _quiet(["pactl", "info"], timeout=5) == 0

    def logs(self, count=20):
        return "\n".join(p.last_lines(count) for p in self.processes)

    def streams(self):
        """The streams on the sink, each (index, "RUNNING" or "CORKED")."""
        found, index = [], None
        for line in _pactl("list", "sink-inputs").splitlines():
            line = line.strip()
            if line.startswith("Sink Input #"):
                index = line.split("#", 1)[1]
            elif line == "Corked: yes":
                found.append((index, "CORKED"))
            elif line == "Corked: no":
                found.append((index, "RUNNING"))
        return found

    def stream_indices(self):
        """The streams on the server, as `pactl list short sink-inputs` lists them."""
        return [line.split()[0] for line in _pactl("list", "short", "sink-inputs").splitlines()
                if line.strip()]

    def stream_property(self, key):
        """Property `key` of the first stream, as the mixer reads it; None if it has none."""
        prefix = f"{key} = \""
        for line in _pactl("list", "sink-inputs").splitlines():
            line = line.strip()
            if line.startswith(prefix) and line.endswith('"'):
                return line[len(prefix):-1]
        return None

    def sink_state(self):
        for line in _pactl("list", "short", "sinks").splitlines():
            fields = line.split()
            if len(fields) > 1 and fields[1] == SINK_NAME:
                return fields[-1]
        return None

    # -- its life

    def _start_program(self, name, argv):
        process = self.session.start(f"server-{name}", argv)
        self.processes.append(process)
        return process

    def _wait(self, what, probe, seconds=20):
        def ready():
            for process in self.processes:
                if process.ended():
                    raise CheckFailed(f"{what}: {process.name} ended ({process.status}): "
                                      f"{process.last_lines(10)}")
            return probe()
        try:
            wait_for(what, seconds, ready, interval=0.1)
        except CheckFailed as failure:
            raise CheckFailed(f"{failure}\n{self.logs()}") from None

    def start(self):
        """Starts the server and waits until it answers with its null sink, the default."""
        self.processes = []
        if self.kind == "pulseaudio":
            self._start_program("pulseaudio", [
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                "--log-target=stderr", "-L", "module-native-protocol-unix auth-anonymous=1",
                "-L", f"module-null-sink {SINK}"])
            self._wait("pulseaudio to answer", self.answers)
        else:
            self._start_pipewire()
        self._wait(f"{self.kind} to show its null sink", lambda: self.sink_state() is not None)
        return self

    def _start_pipewire(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            start_session_bus(self.session)
        # The graph at the cues' rate: at its default, 48 kHz, the sink's input is resampled.
        conf = self.session.home / ".config/pipewire/pipewire.conf.d"
        conf.mkdir(parents=True, exist_ok=True)
        (conf / "rate.conf").write_text("context.properties = { default.clock.rate = 44100 }\n")
        # The session manager and the PulseAudio server are PipeWire's clients: they start once
        # its socket is there. The default sink is kept in the manager's "default" metadata.
        self._start_program("pipewire", ["pipewire"])
        self._wait("pipewire to answer", lambda: _quiet(["pw-cli", "info", "0"], 5) == 0)
        self._start_program("wireplumber", ["wireplumber"])
        # The folder of the PulseAudio socket, made before pipewire-pulse looks for it: pactl,
        # asking meanwhile whether the server answers, makes it too, and pipewire-pulse, which
        # first looks and then makes it, fails when the folder comes between the two.
        (self.session.runtime / "pulse").mkdir(mode=0o700, exist_ok=True)
        self._start_program("pipewire-pulse", ["pipewire-pulse"])
        self._wait("pipewire-pulse to answer", self.answers)

        def default_metadata():
            done = subprocess.run(["pw-metadata", "-n", "default"], capture_output=True,
                                  text=True, timeout=10)
            return 'Found "default"' in done.stdout
        self._wait("wireplumber to keep the default metadata", default_metadata)
        _pactl("load-module", "module-null-sink", SINK)
        _pactl("set-default-sink", SINK_NAME)

    def kill(self):
        """Kills the server's programs at once, as a crash does, and waits until they are
        gone."""
        for process in self.processes:
            process.signal(signal.SIGKILL)
            process.popen.wait()
        self.processes = []
        # pipewire-pulse, killed, leaves its socket, which it then will not take over again (on
        # a desktop the socket is systemd's, and stays); PulseAudio takes its own over.
        if self.kind == "pipewire":
            (self.session.runtime / "pulse" / "native").unlink(missing_ok=True)

    def stop(self):
        """Stops every program of the server (SIGSTOP), as a server that hangs."""
        for process in self.processes:
            process.signal(signal.SIGSTOP)

    def go_on(self):
        for process in self.processes:
            process.signal(signal.SIGCONT)
        self._wait(f"{self.kind} to go on", self.answers)


def need_server(kind):
    """Skips the check where the server's programs are missing."""
    need_programs("pactl", "parec")
    if kind == "pulseaudio":
        need_programs("pulseaudio")
    else:
        need_programs("pipewire", "wireplumber", "pipewire-pulse", "pw-cli", "pw-metadata",
                      "dbus-daemon")


def start_sound_server(session, kind):
    """The session's sound server, started and answering with its null sink."""
    need_server(kind)
    return SoundServer(session, kind).start()


class Recording:
    """The null sink's monitor recorded by record.py into `path` (16-bit mono 44.1 kHz) and
    path.times (when each block came), read by find_cue.py and end_of_sound.py."""

    def __init__(self, session, path):
        self.path = Path(path)
        self.times = Path(f"{path}.times")
        self.process = session.start("record", [sys.executable, SOUND_CHECKS / "record.py",
                                                f"{SINK_NAME}.monitor", self.path])

        def recording():
            if self.process.ended():
                raise CheckFailed(f"the monitor's recording ended: {self.process.last_lines()}")
            return self.blocks() >= 10
        wait_for("the monitor to record", 10, recording)

    def blocks(self):
        try:
            return len(self.times.read_text().splitlines())
        except OSError:
            return 0

    def last_block_time(self):
        lines = self.times.read_text().splitlines()
        return float(lines[-1].split()[0]) if lines else 0.0

    def wait_recorded_until(self, moment, seconds=10):
        """Waits until the recording holds what the server played up to `moment` (seconds
        since the epoch)."""
        wait_for("the monitor to record on", seconds, lambda: self.last_block_time() >= moment)

    def stop(self):
        self.process.stop()


def find_cue(recording, cue, after):
    """find_cue.py's verdict on the cue (a wav file), the first sound after `after` (seconds
    since the epoch) in the recording so far: (matched, its line)."""
    done = subprocess.run([sys.executable, SOUND_CHECKS / "find_cue.py", recording, cue,
                           f"{after:.6f}"], capture_output=True, text=True, timeout=120)
    if done.returncode not in (0, 1):
        raise CheckFailed(f"find_cue.py failed ({done.returncode}): {done.stderr.strip()}")
    return done.returncode == 0, done.stdout.strip()


def end_of_sound(recording, after):
    """end_of_sound.py's line on the recording's last sound after `after`: (the loudest
    frequency above 10 kHz around its end in dBFS, the line); fails when no sound came."""
    done = subprocess.run([sys.executable, SOUND_CHECKS / "end_of_sound.py", recording,
                           f"{after:.6f}"], capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise CheckFailed(f"no sound at the server after the mark: {done.stdout.strip()} "
                          f"{done.stderr.strip()}")
    fields = done.stdout.split()
    return float(fields[fields.index("end_above_10khz_db") + 1]), done.stdout.strip()


def wakeups(pid, seconds):
    """wakeups.py over `seconds`: (wake-ups a second of all the threads, its whole report)."""
    done = subprocess.run([sys.executable, SOUND_CHECKS / "wakeups.py", str(pid), str(seconds)],
                          capture_output=True, text=True, timeout=seconds + 60)
    if done.returncode != 0:
        raise CheckFailed(f"wakeups.py failed: {done.stderr.strip()}")
    first = done.stdout.split()
    return float(first[first.index("all") + 1]), done.stdout.rstrip()


def now():
    """The wall clock, as record.py stamps the recording's blocks."""
    return time.time()


def timed_click(game, name):
    """Clicks the game's control of that accessible name, and returns when the click was
    sent (the wall clock, as the recording's): the control is found first, so that the
    time is the click's and not the search's."""
    x, y = reader.centre(game.control(name))
    # Where the pointer is, asked before the clock is read; a pointer already there only
    # clicks (see x11.click_at).
    there = x11.pointer() == (x, y)
    at = now()
    if not there:
        x11.move_to(x, y)
    x11.click()
    return at


class Goals:
    """What a check that measures does with a figure that misses its goal: with --check it
    fails, else it says so and goes on (a benchmark reads the figures)."""

    def __init__(self, check):
        self.check = check

    def missed(self, what):
        if self.check:
            raise CheckFailed(what)
        print(f"missed: {what}", flush=True)


def options(argv, known):
    """The options of a measuring check: --check, and those in `known` (each takes a
    value; their defaults are known's values)."""
    values, check, rest = dict(known), False, list(argv)
    while rest:
        option = rest.pop(0)
        if option == "--check":
            check = True
        elif option.startswith("--") and option[2:] in values and rest:
            values[option[2:]] = rest.pop(0)
        else:
            raise CheckFailed(f"unknown option {option}")
    return Goals(check), values


def _boxes_shown(game):
    """The game's visible X windows other than its main window: its boxes."""
    if game.ended():
        raise CheckFailed(f"the game ended (status {game.process.status}): "
                          f"{game.process.last_lines()}")
    main = game.window()
    return [w for w in x11.visible_windows(game.pid) if w != main]


def box_after(game, title=None, after=None, seconds=5):
    """The game's box (with that title), waited for first as an X window of the game beside
    its main window, one light question to the X server a poll, and only then read on the
    accessibility bus: a cue opens its device meanwhile, and on a loaded machine walking
    the game's accessible tree again and again takes time from it."""
    what = (f"the box «{title}»" if title else "a box") + (f" after {after}" if after else "")
    wait_for(what, seconds, lambda: _boxes_shown(game))
    return game.box(title, after=after, seconds=seconds)


def close_box(game, box, key="Return", reply=None, seconds=10):
    """Gives the box the keyboard, types the reply (if any), presses key, and waits until
    the box's X window has gone."""
    window = box.x_window()
    box.take_keyboard()
    if reply:
        game.type(reply)
    game.keys(key)
    wait_for(f"{box} to close on {key}", seconds,
             lambda: window not in x11.visible_windows(game.pid))
