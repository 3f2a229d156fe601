# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""What the measurements share: the checkout, SDL's dummy drivers, a working folder with the
data files, the in-process driver of a build folder."""
import contextlib
import os
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))
DATA_FILES = ["gfx.dat", "hm.dat", "music.dat"]


def dummy_env(extra=None):
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    if extra:
        env.update(extra)
    return env


@contextlib.contextmanager
def data_folder(data):
    """A temporary folder to run a program in, its data files linked from `data`."""
    with tempfile.TemporaryDirectory() as folder:
        for name in DATA_FILES:
            os.symlink(os.path.join(data, name), os.path.join(folder, name))
        yield folder


def driver_of(build_dir, build):
    """The in-process benchmark driver of a build folder (tools/bench_frames.cpp)."""
    return os.path.join(build_dir, "tools", "bench_frames_" + build)
