"""A private desktop for the tests that show windows: an X display (Xvfb)
and a session bus of their own, with the accessibility bus started and
answering before any program or reader comes, so that windows can be read
back through AT-SPI as a screen reader reads them.

    desktop = PrivateDesktop()          # or PrivateDesktop(bus_environment)
    desktop.apply(env)                  # DISPLAY, DBUS_SESSION_BUS_ADDRESS, ...
    ...
    desktop.close()
"""
import os
import shutil
import subprocess
import tempfile

TIMEOUT = 30
# How long a service of the private desktop may take to start.
SLOW_START = 120
# GTK keeps what it allocates to the end of the process: a sanitized build's
# leak report would be of GTK's libraries, not of the program.
ASAN_OPTIONS = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))


class PrivateDesktop:
    """bus_environment: the environment the session bus, and so every
    service it starts, runs with (default: this process's); its runtime
    folder is the desktop's own either way."""

    def __init__(self, bus_environment=None, screen="1024x768x24"):
        self.state = tempfile.mkdtemp(prefix="pondel-desktop-")
        self.xvfb = self.bus = None
        read, write = os.pipe()
        # -noreset: an X server resets when its last client leaves (each
        # xdotool call of a test), and turns away a program that connects
        # during the reset, which grows long on a loaded machine.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp",
                                      "-noreset", "-screen", "0", screen], pass_fds=(write,),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            display = f.readline().strip()
        # The services the bus starts (the accessibility bus among them) get
        # its environment: with a runtime folder of this desktop's own, the
        # accessibility bus's socket is not the one of every desktop of the
        # user (~/.cache/at-spi/bus), which tests running at once would take
        # from each other.
        bus_env = dict(bus_environment or os.environ, DISPLAY=":" + display,
                       XDG_RUNTIME_DIR=self.state)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--print-address=1"], env=bus_env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        if not display or not address:
            self.close()
            raise RuntimeError("the private display or session bus did not start")
        self.env = {"DISPLAY": ":" + display, "DBUS_SESSION_BUS_ADDRESS": address,
                    "WAYLAND_DISPLAY": None, "NO_AT_BRIDGE": None, "XDG_RUNTIME_DIR": self.state}
        # The accessibility bus is started when first asked for; on a loaded
        # machine its start can outlast a client's wait. Asked here, with a
        # long wait for its answer, it is there before any program or reader.
        started = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                                  "--reply-timeout=%d" % (SLOW_START * 1000), "/org/a11y/bus",
                                  "org.a11y.Bus.GetAddress"],
                                 env=dict(bus_env, DBUS_SESSION_BUS_ADDRESS=address),
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=SLOW_START + 10)
        if started.returncode != 0:
            self.close()
            raise RuntimeError("the accessibility bus did not start: " + started.stderr)

    def apply(self, env):
        """Puts env (changed in place) on this desktop: its variables over
        env's, the ones it leaves out removed."""
        for name, value in self.env.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value

    def close(self):
        for process in (self.bus, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait(timeout=TIMEOUT)
        if self.bus is not None:
            self.bus.stdout.close()
        shutil.rmtree(self.state, True)
