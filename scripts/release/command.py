"""How a command of the release reports: each message starts with the name of the command whose
step wrote it, so that a step run by package-win32 still says which step it is."""
import sys


class Failure(Exception):
    """A step that cannot go on. `command` names the step's own command; None lets the command
    that runs it put its own name."""

    def __init__(self, message, command=None):
        super().__init__(message)
        self.command = command


def say(command, message):
    print(f"{command}: {message}", file=sys.stderr)


def run(command, main):
    """Runs main() as COMMAND: a Failure is printed under its step's name, and the exit status is 1."""
    try:
        status = main()
    except Failure as failure:
        say(failure.command or command, str(failure))
        status = 1
    sys.exit(status or 0)
