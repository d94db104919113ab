"""Checks downloaded Windows release files: each program's or library's Authenticode signature
against the certificate authority named (and the publisher's certificate, when given), its
imports, then the file with its signature removed against the same file built here, unsigned,
from the sources. Equal bytes mean the download is this source code as built, plus the
publisher's signature.

Exit status: 0 when every file passes, 1 when one fails (the message says why), 2 for a wrong
command line.
"""
import argparse
import csv
import hashlib
import io
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

from . import pe, sums, wheel
from .command import Failure
from .programs import PROGRAMS, import_faults
from .sign import SETTINGS
from .source import SOURCE

SIGNED_SUFFIXES = (".exe", ".dll")
DETAILS = re.compile(r"error|fail|mismatch|leaf hash", re.I)


def leaf_hash(publisher):
    """The SHA-256 of the publisher's certificate: given as a fingerprint, or read from a PEM file."""
    leaf = publisher.replace(":", "")
    if re.fullmatch(r"[0-9A-Fa-f]{64}", leaf):
        return leaf
    run = subprocess.run(
        ["openssl", "x509", "-in", publisher, "-outform", "DER"], capture_output=True
    )
    if run.returncode != 0 or not run.stdout:
        raise Failure(f"{publisher} is neither a SHA-256 fingerprint nor a PEM certificate")
    return hashlib.sha256(run.stdout).hexdigest()


def build_here(commit, work):
    """Builds COMMIT of these sources in WORK, unsigned, as `make package-win32` does; returns the
    build folder."""
    rev = subprocess.run(
        ["git", "-C", str(SOURCE), "rev-parse", "--verify", f"{commit}^{{commit}}"],
        capture_output=True,
        text=True,
    )
    if rev.returncode != 0:
        raise Failure(f"{commit} is no commit of {SOURCE}")
    rev = rev.stdout.strip()
    sources = work / "sources"
    print(f"Building {rev} in a new folder, unsigned (a few minutes) ...", flush=True)
    subprocess.run(
        ["git", "clone", "--quiet", "--shared", "--no-checkout", str(SOURCE), str(sources)],
        check=True,
    )
    subprocess.run(
        [
            "git",
            "-C",
            str(sources),
            "-c",
            "advice.detachedHead=false",
            "checkout",
            "--quiet",
            "--detach",
            rev,
        ],
        check=True,
    )
    # The publisher's keys, were they set here, must not sign the build that checks them.
    env = {k: v for k, v in os.environ.items() if k not in SETTINGS + ("MINISIGN_KEY",)}
    log = work / "build.log"
    with log.open("w") as out:
        run = subprocess.run(
            [
                "make",
                "-C",
                str(sources),
                "--no-print-directory",
                "package-win32",
                "CONFIGURE_ARGS=-DAUTHCODE_BUILD_TESTS=OFF -DAUTHCODE_BUILD_BENCH=OFF",
            ],
            stdout=out,
            stderr=subprocess.STDOUT,
            env=env,
        )
    if run.returncode != 0:
        tail = "\n".join(log.read_text(errors="replace").splitlines()[-20:])
        raise Failure(f"the build of {rev} failed: {tail}")
    return sources / "build/win32", f"the build of {rev}"


class Verifier:
    def __init__(self, ca, publisher, leaf, built, what, work):
        self.ca, self.publisher, self.built, self.what, self.work = ca, publisher, built, what, work
        self.args = ["-CAfile", ca] + (["-require-leaf-hash", f"sha256:{leaf}"] if leaf else [])

    def signed(self, file, label, candidates):
        """FILE (shown as LABEL) signed by the publisher, importing only the system's libraries,
        and with its signature removed equal to one of CANDIDATES ({name: bytes} built here)."""
        run = subprocess.run(
            ["osslsigncode", "verify", *self.args, "-in", str(file)],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
            errors="replace",
        )
        if run.returncode != 0:
            if "No signature found" in run.stdout:
                print(f"FAIL {label}: it carries no signature")
            else:
                also = f" and {self.publisher}" if self.publisher else ""
                print(f"FAIL {label}: its signature does not verify against {self.ca}{also}:")
                for line in [l for l in run.stdout.splitlines() if DETAILS.search(l)][:8]:
                    print(f"    {line}")
            return False
        signer = ""
        lines = iter(run.stdout.splitlines())
        for line in lines:
            if re.match(r"Signer.s certificate:", line):
                signer = next(
                    (re.sub(r"^[ \t]*Subject: *", "", l) for l in lines if "Subject:" in l), ""
                )
                break
        unsigned = self.work / "unsigned"
        unsigned.unlink(missing_ok=True)
        removed = subprocess.run(
            ["osslsigncode", "remove-signature", "-in", str(file), "-out", str(unsigned)],
            capture_output=True,
        )
        if removed.returncode != 0:
            print(f"FAIL {label}: its signature could not be removed")
            return False
        try:
            faults = import_faults(pe.read(unsigned).imports())
        except pe.NotPe as e:
            faults = [f"is no Windows program ({e})"]
        if faults:
            print(f"FAIL {label}: signed by {signer}, but it {'; it '.join(faults)}")
            return False
        data = unsigned.read_bytes()
        for name, built in candidates.items():
            if data == built:
                print(
                    f"OK   {label}: signed by {signer}; without the signature it is {name} of {self.what}"
                )
                return True
        which = (
            "neither program"
            if set(candidates) == set(PROGRAMS)
            else f"none of {', '.join(candidates)}"
        )
        print(
            f"FAIL {label}: signed by {signer}, but without the signature it is {which} of {self.what}"
        )
        return False

    def built_zip(self, file, got):
        """The zip built here that the download FILE (holding GOT) stands for, and what is wrong
        when there is none."""
        zips = [self.built / n for n in sums.listed(self.built) if n.endswith(".zip")]
        zips = [z for z in zips if z.is_file()]
        if not zips:
            return None, f"{self.what} has no zip (run make package-win32 there)"
        holds = {z: sorted(zipfile.ZipFile(z).namelist()) for z in zips}
        chosen = (
            next((z for z in zips if z.name == Path(file).name), None)
            or next((z for z in zips if holds[z] == got), None)
            or zips[0]
        )
        if holds[chosen] != got:
            return (
                None,
                f"not the zip built here: it holds {got}, the zip built here {holds[chosen]}",
            )
        return chosen, None

    def zip(self, file):
        """A zip: exactly the members of the zip built here; programs and libraries checked as
        above, the rest equal."""
        try:
            with zipfile.ZipFile(file) as got:
                names = sorted(got.namelist())
        except (zipfile.BadZipFile, OSError) as e:
            print(f"FAIL {file}: not the zip built here: it cannot be read ({e})")
            return False
        local, problem = self.built_zip(file, names)
        if problem:
            print(f"FAIL {file}: {problem}")
            return False
        passed = True
        with zipfile.ZipFile(file) as got, zipfile.ZipFile(local) as want:
            built = {n: want.read(n) for n in want.namelist()}
            binaries = {n: d for n, d in built.items() if n.endswith(SIGNED_SUFFIXES)}
            for index, member in enumerate(want.namelist()):
                try:
                    data = got.read(member)
                except (zipfile.BadZipFile, OSError) as e:
                    print(f"FAIL {file}: {member} cannot be read ({e})")
                    passed = False
                    continue
                if member.endswith(SIGNED_SUFFIXES):
                    copy = self.work / f"member-{index}"
                    copy.write_bytes(data)
                    passed &= self.signed(copy, f"{file}: {member}", binaries)
                elif member.endswith(".whl") and data != built[member]:
                    passed &= self.wheel(f"{file}: {member}", data, built[member])
                elif data == built[member]:
                    print(f"OK   {file}: {member} is the one of {self.what}")
                else:
                    print(f"FAIL {file}: {member} differs from the one of {self.what}")
                    passed = False
        return passed

    def wheel(self, label, data, built):
        """A wheel that differs from the one built here: only by its DLLs, each signed as above,
        and by their lines in RECORD, which must tell the signed DLLs' hashes."""
        try:
            with zipfile.ZipFile(io.BytesIO(data)) as got, zipfile.ZipFile(
                io.BytesIO(built)
            ) as want:
                if sorted(got.namelist()) != sorted(want.namelist()):
                    print(
                        f"FAIL {label}: it holds {sorted(got.namelist())}, the one built here "
                        f"{sorted(want.namelist())}"
                    )
                    return False
                names = want.namelist()
                files = {n: got.read(n) for n in names}
                expected = {n: want.read(n) for n in names}
        except (zipfile.BadZipFile, OSError) as e:
            print(f"FAIL {label}: it cannot be read ({e})")
            return False
        libraries = {n: d for n, d in files.items() if n.lower().endswith(".dll")}
        passed, differ = True, []
        for index, name in enumerate(names):
            if name in libraries:
                copy = self.work / f"wheel-member-{index}"
                copy.write_bytes(files[name])
                passed &= self.signed(copy, f"{label}: {name}", {name: expected[name]})
            elif name.endswith(".dist-info/RECORD"):
                rows = list(csv.reader(io.StringIO(expected[name].decode("utf-8"))))
                if files[name] != wheel.with_records(rows, libraries) or wheel.record_faults(data):
                    differ.append(name)
            elif files[name] != expected[name]:
                differ.append(name)
        if differ:
            print(f"FAIL {label}: {', '.join(differ)} differ from the one of {self.what}")
            return False
        if passed:
            print(f"OK   {label}: besides its signed DLLs it is the one of {self.what}")
        return passed

    def file(self, file):
        with open(file, "rb") as f:
            if f.read(4) == b"PK\x03\x04":
                return self.zip(file)
        return self.signed(file, file, {n: (self.built / n).read_bytes() for n in PROGRAMS})


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="verify-release",
        description=(
            "Checks downloaded Windows release files against the same sources built here."
        ),
    )
    parser.add_argument(
        "--ca",
        required=True,
        metavar="CA.pem",
        help="the certificate authority that issued the publisher's certificate (PEM)",
    )
    parser.add_argument(
        "--publisher",
        metavar="CERT",
        help=(
            "the publisher's own certificate, as a PEM file or its SHA-256 fingerprint (64 "
            "hexadecimal digits, colons allowed): the signature must be made with it"
        ),
    )
    where = parser.add_mutually_exclusive_group()
    where.add_argument(
        "--commit",
        default="HEAD",
        metavar="REV",
        help=(
            "the commit of this checkout to build (default HEAD); it is built in a new folder with "
            "`make package-win32` and no keys (a few minutes), removed afterwards"
        ),
    )
    where.add_argument(
        "--built",
        metavar="DIR",
        help=("a build folder already made that way (build/win32 after make package-win32)"),
    )
    parser.add_argument(
        "files",
        nargs="+",
        metavar="FILE",
        help=(
            "authcode-win32-VERSION.zip, authcode-sdk-win32-VERSION.zip, authcode.exe or "
            "authcode-cli.exe as downloaded"
        ),
    )
    args = parser.parse_args(argv)
    if not os.path.isfile(args.ca):
        raise Failure(f"no certificate authority file {args.ca}")
    leaf = leaf_hash(args.publisher) if args.publisher else None
    for file in args.files:
        if not os.path.isfile(file):
            raise Failure(f"no such file: {file}")
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        if args.built:
            if not os.path.isdir(args.built):
                raise Failure(f"no build folder {args.built}")
            built = Path(args.built).resolve()
            what = f"the build in {built}"
        else:
            built, what = build_here(args.commit, work)
        for name in PROGRAMS:
            if not (built / name).is_file():
                raise Failure(f"{built / name} is missing: run make package-win32 there")
        verifier = Verifier(args.ca, args.publisher, leaf, built, what, work)
        passed = True
        for file in args.files:
            passed &= verifier.file(file)
        sys.stdout.flush()
        return 0 if passed else 1
