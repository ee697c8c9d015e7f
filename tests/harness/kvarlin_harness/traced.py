"""The game under strace, for the checks that watch its system calls: strace follows its
threads and children and writes the calls asked for into a log, which the check reads."""
import os
import re
from pathlib import Path

from .game import Game
from .waiting import CheckFailed, wait_for


def _children(parent):
    """(pid, command name) of each process whose parent is `parent`."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue  # gone meanwhile
        # pid (comm) state ppid ...: the name may hold blanks and brackets.
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[1]) == parent:
            found.append((int(entry.name), name))
    return found


def as_traced(path):
    """A path as strace writes it in its log: printable ASCII as it is (quotes and
    backslashes escaped), every other byte in octal (\\350)."""
    shown = []
    for byte in os.fsencode(str(path)):
        char = chr(byte)
        if char in '"\\':
            shown.append("\\" + char)
        elif 32 <= byte < 127:
            shown.append(char)
        else:
            shown.append(f"\\{byte:o}")
    return "".join(shown)


class TracedGame(Game):
    """A game started under `strace -f --seccomp-bpf`, tracing `calls` (strace's -e trace=
    list) into a log of its own. `pid` is the game's own (for xdotool and the accessibility
    bus); the process the session waits for is strace's, whose exit status is the game's."""

    def __init__(self, session, calls, program=None, args=(), env=None, cwd=None,
                 managed=False, name="traced"):
        program = Path(program or session.program / "kvarlin")
        self.log = session.work / f"{name}.{len(session.processes)}.trace"
        # The leak check of a sanitizer build cannot run under a tracer and would fail the
        # game's exit; the untraced checks keep it.
        asan = os.environ.get("ASAN_OPTIONS")
        env = dict(env or {})
        env.setdefault("ASAN_OPTIONS", f"{asan}:detect_leaks=0" if asan else "detect_leaks=0")
        # --seccomp-bpf: only the traced calls stop the game, so it runs at about its own pace.
        strace = ["-f", "--seccomp-bpf", "-qq", "-s", "512", "-o", self.log, "-e",
                  f"trace={calls}", program, *args]
        super().__init__(session, args=strace, program="strace", env=env, cwd=cwd,
                         managed=managed, name=name)
        self._game_pid = self._started(program.name[:15])  # as the kernel names a process

    def _started(self, name):
        """The game's own pid. Only a child that runs the program counts: with --seccomp-bpf,
        strace first forks a child of its own that tries the filter and ends, and on a
        loaded machine that one can still be there."""
        def child():
            if self.process.ended():
                raise CheckFailed(f"strace did not start the game: {self.process.last_lines()}")
            ours = [pid for pid, comm in _children(self.process.pid) if comm == name]
            return ours[0] if ours else None
        return wait_for("strace to start the game", 5, child)

    @property
    def pid(self):
        return self._game_pid

    def window(self, seconds=40):
        """The game's first visible window: up to 40 s, since a traced game on a loaded
        machine is slower than the game alone."""
        return super().window(seconds)

    def trace(self):
        try:
            return self.log.read_text(errors="replace")
        except OSError:
            return ""

    def state(self):
        """What is known of the traced game, for a failure's message."""
        ran = "the game has ended" if self.ended() else "the game runs"
        end = "\n".join(self.trace().splitlines()[-3:])
        return f"{ran}; its output: {self.output()}; the trace's end: {end}"

    def opens_of(self, name):
        """The trace's opening calls that name a path ending in `name` (e.g. /words.dat)."""
        pattern = re.compile(r'open(at)?\((AT_FDCWD, )?"[^"]*' + re.escape(name) + '"')
        return [line for line in self.trace().splitlines() if pattern.search(line)]

    def only_looked_at(self, name):
        """Fails unless every open of a path ending in `name` only looked at the file
        (O_PATH), and there was at least one: nothing was opened in it."""
        opens = self.opens_of(name)
        opened = [line for line in opens if "O_PATH" not in line]
        if opened:
            raise CheckFailed(f"{name} was opened, not only looked at:\n" + "\n".join(opened))
        if not opens:
            raise CheckFailed(f"the game never looked at {name}")
