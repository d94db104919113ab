"""SHA256SUMS (as `sha256sum -c` reads it) and its minisign signature, SHA256SUMS.minisig,
made when MINISIGN_KEY names the publisher's secret key. Without a key nothing is signed and one
line says so. Either way, a signature an earlier run left is removed first: it would belong to
other sums.

The trusted comment (signed too, shown by `minisign -V`) names the files the sums cover and the
commit they were built from, which verify-release builds again; Ed25519 signatures are
deterministic, so the same sums, commit and key give the same bytes. minisign asks for the key's
password on the terminal when it has one.
"""
import hashlib
import shutil
import subprocess
from pathlib import Path

from .command import Failure, say
from .keys import check_named_file
from .source import commit_description

COMMAND = "sign-sums"
NAME = "SHA256SUMS"


def write_sums(folder, names):
    """FOLDER/SHA256SUMS for the files NAMES in it, written beside and renamed, as the archives are."""
    # Two spaces: `sha256sum -c` reads the files in binary mode.
    lines = "".join(
        f"{hashlib.sha256((folder / n).read_bytes()).hexdigest()}  {n}\n" for n in names
    )
    partial = folder / f"{NAME}.part"
    partial.write_text(lines, encoding="ascii")
    partial.replace(folder / NAME)


def listed(folder):
    """The names that FOLDER/SHA256SUMS lists, in its order; [] when there is none."""
    sums = Path(folder) / NAME
    if not sums.is_file():
        return []
    return [line.split()[1] for line in sums.read_text().splitlines() if len(line.split()) > 1]


def check_key(env):
    """MINISIGN_KEY, when set, checked before anything of the release is signed."""
    key = env.get("MINISIGN_KEY", "")
    if key:
        check_named_file("MINISIGN_KEY", key, COMMAND)
        if shutil.which("minisign") is None:
            raise Failure("minisign is missing: run scripts/install-deps", COMMAND)
    return key


def sign_sums(folder, env):
    """Signs FOLDER/SHA256SUMS into FOLDER/SHA256SUMS.minisig with MINISIGN_KEY, if it is set."""
    sums = Path(folder) / NAME
    if not sums.is_file():
        raise Failure(f"{sums} is missing", COMMAND)
    signature = sums.with_name(f"{NAME}.minisig")
    signature.unlink(missing_ok=True)
    key = check_key(env)
    if not key:
        say(COMMAND, f"{sums} is not signed (no MINISIGN_KEY given)")
        return
    comment = f"authcode {NAME} of: {' '.join(listed(folder))}; commit {commit_description()}"
    partial = sums.with_name(f"{NAME}.minisig.part")
    try:
        run = subprocess.run(
            [
                "minisign",
                "-S",
                "-s",
                key,
                "-m",
                str(sums),
                "-x",
                str(partial),
                "-c",
                f"signature of {NAME} by the authcode publisher",
                "-t",
                comment,
            ],
            stdout=subprocess.DEVNULL,
        )
        if run.returncode != 0:
            raise Failure(f"minisign could not sign {sums} with MINISIGN_KEY ({key})", COMMAND)
        partial.replace(signature)
    finally:
        partial.unlink(missing_ok=True)
    say(COMMAND, f"signed {sums} into {signature}")


def main(argv=None):
    import argparse
    import os

    parser = argparse.ArgumentParser(
        prog=COMMAND,
        usage="sign-sums FOLDER | --check",
        description=(
            "Signs FOLDER/SHA256SUMS into FOLDER/SHA256SUMS.minisig when MINISIGN_KEY names the "
            "publisher's key; --check only checks the key named, before anything else is signed."
        ),
    )
    parser.add_argument("folder", metavar="FOLDER", nargs="?")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    if args.check == (args.folder is not None):
        parser.error("give FOLDER or --check")
    if args.check:
        check_key(os.environ)
    else:
        sign_sums(args.folder, os.environ)
