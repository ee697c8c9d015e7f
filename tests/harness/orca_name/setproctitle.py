"""Orca names its process with setproctitle when it finds it; this one, first on the path of
the checks' Orca, names it «kvarlin-orca» instead of «orca». `orca --replace`, started by
anyone on the machine, kills every process of the user named «orca»: the checks' Orca is
not among them."""
import ctypes

NAME = b"kvarlin-orca"
PR_SET_NAME = 15


def setproctitle(_name):
    ctypes.CDLL("libc.so.6").prctl(PR_SET_NAME, ctypes.c_char_p(NAME), 0, 0, 0)
