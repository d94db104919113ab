"""Authenticode signatures (osslsigncode) on the Windows programs and libraries, when the
publisher names a key and a certificate; package-win32 signs before it packs.

  SIGN_CERT           the code-signing certificate (PEM), followed by its intermediates
  SIGN_KEY            its private key (PEM file); with SIGN_PKCS11_MODULE, the key's PKCS#11 URI
  SIGN_PKCS11_MODULE  the hardware token's PKCS#11 module (.so)
  SIGN_PASS_FILE      a file holding the key's passphrase (otherwise osslsigncode asks for it)
  SIGN_TIMESTAMP      an RFC 3161 time-stamp server. Only then is anything sent over the
                      network; without it the same files and RSA key give the same bytes
                      (an ECDSA signature differs at each signing, and is as good).

Without SIGN_KEY and SIGN_CERT nothing is signed, and one line says so. A signature left by an
earlier signed run is removed first, so that the files carry the one asked for or none. The
files are signed into a folder beside them and replaced only when every one of them signed and
gives the unsigned bytes back when its signature is removed; a failure leaves them as they were.
"""
import os
import shutil
import ssl
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from . import pe
from .command import Failure, say
from .keys import check_named_file

COMMAND = "sign-win32"
SETTINGS = ("SIGN_KEY", "SIGN_CERT", "SIGN_PKCS11_MODULE", "SIGN_PASS_FILE", "SIGN_TIMESTAMP")


def fail(message):
    return Failure(f"{message}; nothing was signed", COMMAND)


@dataclass
class Signer:
    key: str
    cert: str
    module: str
    pass_file: str
    timestamp: str
    subject: str


def openssl(*args, stdin=None):
    """openssl's output, or None when it fails."""
    run = subprocess.run(
        ["openssl", *args],
        capture_output=True,
        text=True,
        stdin=subprocess.DEVNULL if stdin is None else stdin,
    )
    return run.stdout.rstrip("\n") if run.returncode == 0 else None


def named_file(variable, path):
    try:
        check_named_file(variable, path, COMMAND)
    except Failure as failure:
        raise fail(str(failure)) from None


def check_certificate(cert):
    """The subject of SIGN_CERT's first certificate, the one that signs: valid now, and for code
    signing."""
    subject = openssl("x509", "-in", cert, "-noout", "-subject", "-nameopt", "oneline")
    if subject is None:
        raise fail(f"SIGN_CERT ({cert}) holds no PEM certificate")
    subject = subject.removeprefix("subject=")
    not_before = openssl("x509", "-in", cert, "-noout", "-startdate").split("=", 1)[1]
    not_after = openssl("x509", "-in", cert, "-noout", "-enddate").split("=", 1)[1]
    if openssl("x509", "-in", cert, "-noout", "-checkend", "0") is None:
        raise fail(f"the certificate in SIGN_CERT ({cert}, {subject}) expired on {not_after}")
    if ssl.cert_time_to_seconds(not_before) > time.time():
        raise fail(
            f"the certificate in SIGN_CERT ({cert}, {subject}) is valid only from {not_before}"
        )
    usage = openssl("x509", "-in", cert, "-noout", "-ext", "extendedKeyUsage") or ""
    usage = "\n".join(usage.split("\n")[1:])
    if usage and "Code Signing" not in usage:
        raise fail(
            f"the certificate in SIGN_CERT ({cert}, {subject}) is not for code signing "
            f"(it is for:{usage})"
        )
    return subject


def signer_from(env):
    """The signer the settings in ENV name, checked before anything is signed; None without keys."""
    key, cert, module, pass_file = (env.get(name, "") for name in SETTINGS[:4])
    if not key and not cert:
        if module:
            raise fail(
                "SIGN_PKCS11_MODULE is set, but SIGN_KEY (the key's PKCS#11 URI) and "
                "SIGN_CERT are not"
            )
        return None
    if not key:
        raise fail("SIGN_CERT is set but SIGN_KEY is not: name both")
    if not cert:
        raise fail("SIGN_KEY is set but SIGN_CERT is not: name both")
    if shutil.which("osslsigncode") is None:
        raise fail("osslsigncode is missing: run scripts/install-deps win32")
    named_file("SIGN_CERT", cert)
    if pass_file:
        named_file("SIGN_PASS_FILE", pass_file)
    if module:
        if not os.path.isfile(module):
            raise fail(f"SIGN_PKCS11_MODULE names {module}, which does not exist")
    else:
        named_file("SIGN_KEY", key)
    subject = check_certificate(cert)
    # A key file that opens without a passphrase (or with SIGN_PASS_FILE) is compared with the
    # certificate here; an encrypted one osslsigncode compares when it has asked for the passphrase.
    if not module:
        passin = f"file:{pass_file}" if pass_file else "pass:"
        public = openssl("pkey", "-in", key, "-pubout", "-passin", passin)
        if public is not None and public != openssl("x509", "-in", cert, "-noout", "-pubkey"):
            raise fail(
                f"SIGN_KEY ({key}) is not the key of the certificate in SIGN_CERT "
                f"({cert}, {subject})"
            )
    return Signer(key, cert, module, pass_file, env.get("SIGN_TIMESTAMP", ""), subject)


def osslsigncode(*args):
    """osslsigncode's exit status and its output, which names files and certificates, never the
    passphrase."""
    run = subprocess.run(
        ["osslsigncode", *args],
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
    )
    return run.returncode, run.stdout.rstrip("\n")


def remove_signature(signed, unsigned):
    """True when the signature of SIGNED came off, into UNSIGNED."""
    return osslsigncode("remove-signature", "-in", str(signed), "-out", str(unsigned))[0] == 0


def sign_one(signer, unsigned, out, label, epoch):
    args = ["sign", "-h", "sha256", "-n", "authcode", "-certs", signer.cert, "-key", signer.key]
    if signer.module:
        args += ["-pkcs11module", signer.module]
    if signer.pass_file:
        args += ["-readpass", signer.pass_file]
    # A time-stamp records the real time; without one the signing time is the sources' own, so
    # that signing again gives the same bytes.
    args += ["-ts", signer.timestamp] if signer.timestamp else ["-time", str(epoch)]
    status, log = osslsigncode(*args, "-in", str(unsigned), "-out", str(out))
    if status != 0:
        log = "\n".join(line for line in log.split("\n") if not line.startswith("PE checksum"))
        raise fail(
            f"osslsigncode could not sign {label} with SIGN_KEY ({signer.key}) and "
            f"SIGN_CERT ({signer.cert}):\n{log}"
        )
    # What a user's check does: the signature removed, the unsigned file again.
    check = out.with_name(out.name + ".check")
    if not (remove_signature(out, check) and check.read_bytes() == unsigned.read_bytes()):
        raise fail(
            f"{label} signed does not give the unsigned program back when its "
            "signature is removed"
        )


def sign_files(files, epoch, env, missing_hint="run make build-win32"):
    """Signs FILES ([(path, label)]) as the settings in ENV ask, or leaves them unsigned without
    keys; either way an earlier signature is removed. EPOCH is the signing time written into a
    signature without a time-stamp. All or nothing: a failure leaves every file as it was.
    Returns each file's unsigned bytes, in order."""
    signer = signer_from(env)
    work = {}  # a folder beside each folder of files, so that the signed file is renamed in
    try:
        earlier, replacements, unsigned_bytes = [], [], []
        for path, label in files:
            path = Path(path)
            if not path.is_file():
                raise fail(f"{path} is missing: {missing_hint}")
            if path.parent not in work:
                work[path.parent] = Path(tempfile.mkdtemp(prefix=".signing.", dir=path.parent))
            out = work[path.parent] / path.name
            unsigned = path
            try:
                size = pe.signature_size(path)
            except pe.NotPe as e:
                raise fail(f"{path} is no Windows program ({e})") from None
            if size:
                earlier.append(label)
                unsigned = out.with_name(out.name + ".unsigned")
                status, log = osslsigncode(
                    "remove-signature", "-in", str(path), "-out", str(unsigned)
                )
                if status != 0:
                    raise fail(f"could not remove the earlier signature from {label}: {log}")
            unsigned_bytes.append(unsigned.read_bytes())
            if signer:
                sign_one(signer, unsigned, out, label, epoch)
                replacements.append((out, path))
            elif unsigned != path:
                replacements.append((unsigned, path))
        for new, path in replacements:
            shutil.copymode(path, new)
            os.replace(new, path)
    finally:
        for folder in work.values():
            shutil.rmtree(folder, ignore_errors=True)
    labels = " ".join(label for _, label in files)
    if earlier:
        say(COMMAND, f"removed the signature an earlier run left on {' '.join(earlier)}")
    if signer:
        stamped = f", time-stamped by {signer.timestamp}" if signer.timestamp else ""
        say(COMMAND, f"signed {labels} as {signer.subject}{stamped}")
    else:
        say(COMMAND, f"{labels} are not signed (no SIGN_KEY and SIGN_CERT given)")
    return unsigned_bytes


def main(argv=None):
    import argparse
    from .programs import PROGRAMS

    parser = argparse.ArgumentParser(
        prog=COMMAND,
        description=(
            "Signs the Windows programs of BUILD_DIR as SIGN_KEY and SIGN_CERT ask; SOURCE_DATE_EPOCH "
            "is the signing time written into a signature without a time-stamp."
        ),
    )
    parser.add_argument("build", metavar="BUILD_DIR")
    args = parser.parse_args(argv)
    build = Path(args.build)
    if not build.is_dir():
        raise fail(f"{build} is no folder")
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        raise fail("SOURCE_DATE_EPOCH is not a number of seconds")
    build = build.resolve()
    sign_files([(build / name, name) for name in PROGRAMS], int(epoch), os.environ)
