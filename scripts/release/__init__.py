"""The Windows release, one job per module: pack (package-win32), sign (Authenticode), sums
(SHA256SUMS and its minisign signature), verify (a download against a build made here), sdk
(what the library's download holds). The facts they share are written once: the programs and
what they may import (programs), the rule for the publisher's key files (keys), the PE format
(pe), reproducible zips (archive), the sources' version and date (source), and how a command
reports a failure (command).

The commands people type are scripts/package-win32, sign-win32, sign-sums and verify-release.
"""
