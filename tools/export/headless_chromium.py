"""Runs Debian's chromium headless on a local page: its DOM as Chromium builds it, or a
screenshot. Each run gets a fresh profile folder and nothing that reaches out to the network;
the sandbox is left off only when running as root, where Chromium refuses to start with it."""

import os
import subprocess
import tempfile

CHROMIUM = os.environ.get("CHROMIUM", "chromium")


def _run(page, *arguments):
    with tempfile.TemporaryDirectory(prefix="scorvane-chromium-") as profile:
        command = [
            CHROMIUM,
            "--headless",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--user-data-dir=" + profile,
        ]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        command += list(arguments) + ["file://" + os.path.abspath(page)]
        return subprocess.run(command, capture_output=True, check=True, timeout=120)


def dump_dom(page):
    """The page's DOM after loading, as HTML text."""
    return _run(page, "--dump-dom").stdout.decode("utf-8")


def screenshot(page, png, width, height):
    """A PNG of the page in a window of the given size."""
    _run(page, "--hide-scrollbars", "--window-size=%d,%d" % (width, height),
         "--screenshot=" + os.path.abspath(png))
