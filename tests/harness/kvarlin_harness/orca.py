"""Orca, the screen reader, on the session's accessibility bus, speaking through a
speech-dispatcher of the session's own (its dummy module, no sound device). What Orca
speaks is read from speech-dispatcher's log, where each utterance lands as Orca sends it
(Orca's own log is written in blocks). Orca is slow to start and to speak on a busy machine:
every wait polls that log, with a deadline of tens of seconds."""
import html
import os
import re
import shutil
import signal
from pathlib import Path

from .session import Skip, need_programs
from .waiting import CheckFailed, wait_for

# Where the module that names Orca's process is.
NAMING = Path(__file__).resolve().parent.parent / "orca_name"

# A result is spoken within this many seconds of the action that brought it.
SPEAK_SECONDS = 60

QUEUED = re.compile(r"Queueing message \|(.*)\| with priority")
MARKUP = re.compile(r"<[^>]*>")


def need_orca():
    """Skips the check without Orca, speech-dispatcher or the accessibility packages."""
    need_programs("orca", "speech-dispatcher", "openbox", "dbus-daemon", "unshare")
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        raise Skip("at-spi2-core is missing")


class Orca:
    """Orca started on the session's desktop (after its accessibility bus). As a context
    manager it ends Orca and the speech-dispatcher that Orca's speech library started.
    SCREEN_READER_LOG=FILE keeps Orca's log there, for a look at what it did."""

    def __init__(self, session):
        self.session = session
        self.speech = session.work / "speechd"
        self.speech.mkdir()
        config = session.home / ".config" / "speech-dispatcher"
        config.mkdir(parents=True)
        # speech-dispatcher, started by Orca in the session's runtime folder, reads this
        # configuration in the session's HOME.
        (config / "speechd.conf").write_text(
            "LogLevel 5\n"
            f'LogDir "{self.speech}"\n'
            'AddModule "dummy" "sd_dummy"\n'
            "DefaultModule dummy\n"
            "Timeout 600\n"
            'AudioOutputMethod "libao"\n')
        self.speech_log = self.speech / "speech-dispatcher.log"
        self.log = session.work / "orca.log"
        # Orca will not start beside another Orca of the same user, and with --replace
        # kills every other: in a process namespace of its own (a user namespace gives the
        # right to make one) it sees none, so checks run side by side. The namespace ends
        # with Orca, and the speech-dispatcher Orca started in it with it.
        # The process's own name keeps it from another session's `orca --replace`
        # (orca_name/setproctitle.py).
        path = os.pathsep.join(p for p in (str(NAMING), os.environ.get("PYTHONPATH")) if p)
        # The namespace's first process, which the kernel shields from signals it has no
        # handler for, is a shell that hands a SIGTERM on to Orca and waits for its end:
        # Orca itself, as first, could not end itself when its own shutdown stalls.
        self.process = session.start("orca", [
            "unshare", "--user", "--map-current-user", "--pid", "--mount-proc",
            "--kill-child", "sh", "-c",
            'orca -u "$1" --debug-file="$2" & child=$!; '
            'trap \'kill -TERM $child\' TERM; wait $child; wait $child',
            "sh", session.work / "orca-prefs", self.log], env={"PYTHONPATH": path})
        self.mark_at = 0
        self.told = None
        self.told_after = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        # The check ends Orca itself where its log is an oracle (end()); here Orca only
        # goes, after a failure, without hiding it: asked first, then killed with its
        # namespace.
        if not self.process.ended():
            for pid in self._orca_pids():
                os.kill(pid, signal.SIGTERM)
            try:
                self.process.wait_end(10)
            except CheckFailed:
                self.process.popen.kill()  # unshare, and with it Orca (--kill-child)
                self.process.popen.wait()
        keep = os.environ.get("SCREEN_READER_LOG")
        if keep and self.log.exists():
            shutil.copyfile(self.log, keep)

    # -- what Orca has spoken

    def _lines(self):
        try:
            return self.speech_log.read_text(errors="replace").split("\n")
        except OSError:
            return []

    def spoken_since(self, line):
        """The utterances Orca has sent since line `line` (from 0) of speech-dispatcher's log,
        without their markup."""
        said = []
        for entry in self._lines()[line:]:
            found = QUEUED.search(entry)
            if found:
                said.append(html.unescape(MARKUP.sub("", found.group(1))))
        return said

    def count_spoken(self, line, text):
        """How many utterances since that line are the text whole: the text alone, or with
        the period, the role or the pause that Orca adds after it."""
        whole = re.compile(r"^(notification )?" + re.escape(text) + r"([ .]|$)")
        return sum(1 for said in self.spoken_since(line) if whole.match(said))

    def heard(self, text, line=None):
        return self.count_spoken(self.mark_at if line is None else line, text) >= 1

    def said_lately(self):
        ended = (f"\n(Orca has ended, status {self.process.status})" if self.process.ended()
                 else "")
        return "\n".join(self.spoken_since(self.mark_at)) + ended

    def wait_started(self, seconds=90):
        def on():
            if self.process.ended():
                raise CheckFailed(f"Orca ended: {self.process.last_lines()}")
            return self.heard("Screen reader on", 0)
        try:
            wait_for("Orca to say «Screen reader on»", seconds, on)
        except CheckFailed as failure:
            raise CheckFailed(f"Orca did not start: {failure}: "
                              f"{self.process.last_lines()}") from failure

    def mark(self):
        """From here on, what is spoken is looked for after the action to come. The result of
        the action before, looked for from the mark before, must by now have been spoken
        once only."""
        if self.told is not None:
            times = self.count_spoken(self.mark_at, self.told)
            if times != 1:
                raise CheckFailed(f"after {self.told_after} Orca said «{self.told}» {times} "
                                  f"times:\n{self.said_lately()}")
        self.told = None
        self.mark_at = self.position()

    def forget(self):
        """What was last expected may be spoken again (the frame, whenever a box closes)."""
        self.told = None

    def expect(self, text, after, seconds=SPEAK_SECONDS):
        """Waits until Orca has spoken the text since the mark, and checks that it said it
        once."""
        try:
            wait_for(f"Orca to say «{text}» after {after}", seconds, lambda: self.heard(text))
        except CheckFailed as failure:
            raise CheckFailed(f"after {after} Orca did not say «{text}»; it said:\n"
                              f"{self.said_lately()}") from failure
        times = self.count_spoken(self.mark_at, text)
        if times != 1:
            raise CheckFailed(f"after {after} Orca said «{text}» {times} times")
        print(f"ok: after {after} Orca says «{text}»")
        self.told, self.told_after = text, after

    def position(self):
        """Where speech-dispatcher's log ends now: what is spoken later is looked for from
        here."""
        return max(len(self._lines()) - 1, 0)

    def caught_up(self, pattern, since, what, seconds=SPEAK_SECONDS):
        """Waits until Orca has said something that matches pattern since that position of
        the log. On a loaded machine Orca falls behind the events of the game it reads,
        and once more than 50 wait it drops some, a result it should speak among them;
        the check waits for Orca as a player waits for the screen reader before the next
        key."""
        found = re.compile(pattern)
        try:
            wait_for(f"Orca to speak of {what}", seconds,
                     lambda: any(found.search(said) for said in self.spoken_since(since)))
        except CheckFailed as failure:
            ended = (f"\n(Orca has ended, status {self.process.status})"
                     if self.process.ended() else "")
            raise CheckFailed(f"Orca did not speak of {what}; it said:\n"
                              f"{chr(10).join(self.spoken_since(since))}{ended}") from failure

    # -- Orca's own log

    def _orca_pids(self):
        """The child of unshare: the shell that hands a SIGTERM on to Orca."""
        children = Path(f"/proc/{self.process.pid}/task/{self.process.pid}/children")
        try:
            return [int(pid) for pid in children.read_text().split()]
        except OSError:
            return []  # unshare has ended, and Orca with it

    def end(self, seconds=30):
        """Ends Orca, which writes out the rest of its log as it ends, and returns the log.
        unshare waits for its child and takes no signal meanwhile: the child is asked."""
        for pid in self._orca_pids():
            os.kill(pid, signal.SIGTERM)
        try:
            self.process.wait_end(seconds, "Orca to end")
        except CheckFailed as failure:
            last = Path(self.log).read_text(errors="replace").splitlines()[-3:]
            raise CheckFailed(f"{failure}; its log ends:\n" + "\n".join(last)) from failure
        return Path(self.log).read_text(errors="replace")
