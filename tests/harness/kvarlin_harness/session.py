"""A session of one check: a work folder with its own HOME, TMPDIR and runtime folder, a copy
of the program folder, and every process the check starts, ended when the check ends.

The check's own process takes the session's environment (os.environ), so that what it asks
of the X server, the buses and the sound server goes to the session's own."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from .waiting import CheckFailed, wait_for


class Process:
    """A program the session started; its output is in its log file."""

    def __init__(self, name, popen, log):
        self.name = name
        self.popen = popen
        self.log = log

    @property
    def pid(self):
        return self.popen.pid

    def ended(self):
        return self.popen.poll() is not None

    @property
    def status(self):
        return self.popen.poll()

    def wait_end(self, seconds, what=None):
        """Waits for the end and returns the exit status (negative: the signal)."""
        wait_for(what or f"{self.name} to end", seconds, self.ended)
        return self.popen.returncode

    def signal(self, number):
        if not self.ended():
            os.kill(self.pid, number)

    def stop(self, grace=3.0):
        if self.ended():
            return
        self.popen.terminate()
        try:
            self.popen.wait(grace)
        except subprocess.TimeoutExpired:
            self.popen.kill()
            self.popen.wait()

    def output(self):
        try:
            return Path(self.log).read_text(errors="replace")
        except OSError:
            return ""

    def last_lines(self, count=5):
        return "\n".join(self.output().splitlines()[-count:])


class Session:
    def __init__(self, program_dir=None, name="check"):
        base = os.environ.get("TMPDIR") or "/tmp"
        self.work = Path(tempfile.mkdtemp(prefix=f"kvarlin-{name}.", dir=base))
        self.home = self.work / "home"
        self.tmp = self.work / "tmp"
        self.runtime = self.work / "runtime"
        for folder in (self.home, self.tmp, self.runtime):
            folder.mkdir()
        self.runtime.chmod(0o700)
        self.processes = []
        self.program = None
        if program_dir is not None:
            source = Path(program_dir)
            if not (source / "kvarlin").is_file() or not (source / "words.dat").is_file():
                raise CheckFailed(f"{source} holds no game with its words.dat; build it first")
            self.program = self.work / "program"
            shutil.copytree(source, self.program, symlinks=True)
        env = os.environ
        env.update(HOME=str(self.home), TMPDIR=str(self.tmp), XDG_RUNTIME_DIR=str(self.runtime),
                   QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy")
        # No session bus until the check starts one: the one-copy socket decides alone.
        for name_ in ("XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                      "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            env.pop(name_, None)

    def replace_program(self, program):
        """Puts another build of the game (a test's own) in the program folder's copy in
        place of kvarlin: it then finds the words and the sounds beside itself."""
        shutil.copy2(program, self.program / "kvarlin")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def start(self, name, argv, env=None, cwd=None, stdin=subprocess.DEVNULL):
        """Starts argv with the session's environment (and `env` over it); its output goes
        to a log file of its own in the work folder."""
        log = self.work / f"{name}.{len(self.processes)}.log"
        full_env = dict(os.environ)
        for key, value in (env or {}).items():
            if value is None:
                full_env.pop(key, None)
            else:
                full_env[key] = value
        with open(log, "wb") as out:
            popen = subprocess.Popen([str(a) for a in argv], stdout=out, stderr=subprocess.STDOUT,
                                     stdin=stdin, env=full_env, cwd=cwd, start_new_session=False)
        process = Process(name, popen, log)
        self.processes.append(process)
        return process

    def run(self, argv, check=True, env=None, timeout=60):
        """Runs a short helper program to its end and returns its output."""
        full_env = dict(os.environ)
        full_env.update(env or {})
        done = subprocess.run([str(a) for a in argv], capture_output=True, text=True,
                              env=full_env, timeout=timeout)
        if check and done.returncode != 0:
            raise CheckFailed(f"{argv[0]} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def close(self):
        for process in reversed(self.processes):
            try:
                process.signal(signal.SIGCONT)
                process.stop()
            except OSError:
                pass
        shutil.rmtree(self.work, ignore_errors=True)


def main(check, *argv):
    """Runs check(*argv) as a script: prints «ok: …» lines as it goes, and «FAIL: …» with
    status 1 when an oracle says no; status 77 for a check skipped."""
    try:
        check(*argv)
    except Skip as skip:
        print(f"SKIP: {skip}")
        sys.exit(77)
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)


class Skip(Exception):
    """The check cannot run here (a program it needs is missing)."""


def need_programs(*names):
    for name in names:
        if shutil.which(name) is None:
            raise Skip(f"{name} is missing")
