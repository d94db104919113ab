"""The Windows release, one job per module: pack (the zips), sign (Authenticode), sums
(SHA256SUMS and its minisign signature), verify (a download against a build made here), sdk
(the library's download). The facts they share are written once: the programs (programs), the
rule for the publisher's key files (keys), the PE format (pe), the sources' version and date
(source), and how a command reports a failure (command).

The commands people type are scripts/package-win32, sign-win32, sign-sums and verify-release.
"""
