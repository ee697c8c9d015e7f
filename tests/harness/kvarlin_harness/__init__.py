"""The harness of the checks that play the real game: a session of its own (X server,
buses, window manager or compositor, sound server, the game) and the game driven by the
accessible names of its controls."""
from .session import Session, Skip, main, need_programs  # noqa: F401
from .waiting import CheckFailed, WaitedInVain, holds_for, now_ms, wait_for  # noqa: F401
