#!/usr/bin/env bash
# The restricted library search under Wine, in a folder that stands for Downloads.
#
# What Wine can show: a library planted beside a program and loaded by name (LoadLibrary) leaves
# its mark when the search is left as it is, and is not loaded once RestrictLibrarySearch has run;
# this holds for a name of our own and for the name of a system library (dwmapi.dll).
# What it cannot: the same for the programs themselves. For the names the window loads later
# (uxtheme.dll, imm32.dll, ...) Wine takes its built-in library whatever lies beside the program;
# told to prefer a native uxtheme.dll, Wine's own user32 loads it while the process starts, before
# any line of the program, and Wine's delay-load resolver loads it again ignoring the default
# directories. So for the programs, a trace of the calls they make shows that the restriction is
# their first call that matters: before OLE, any window, any library loaded.
# Usage: library_search_test.sh BUILD_DIR PROBE.exe PLANTED.dll
set -euo pipefail
build=$(readlink -f "$1") probe=$(readlink -f "$2") planted=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }

# A prefix of its own (the programs run from a folder outside the build).
. "$here/downloads-folder.sh"
downloads_folder dllsearch wineprefix-dllsearch
cp "$build/authcode.exe" "$build/authcode-cli.exe" "$probe" "$downloads/"
probe=$downloads/$(basename "$probe")
export AUTHCODE_PLANT_MARK="Z:${work//\//\\}\\mark"

# A planted library under each name: left in place (mark expected), or restricted (none).
for name in plantedmark.dll dwmapi.dll; do
  cp "$planted" "$downloads/$name"
  for mode in unrestricted restricted; do
    rm -f "$work/mark"
    out=$(unset DISPLAY; "$here/wine-run" "$probe" "$mode" "$name" | tr -d '\r') ||
      fail "the probe failed ($mode, $name): $out"
    if [[ $mode == unrestricted ]]; then
      [[ -f $work/mark ]] ||
        fail "Wine did not load $name from the program's folder; the test can show nothing ($out)"
    else
      grep -qx "restricted: yes" <<<"$out" || fail "the search could not be restricted: $out"
      [[ ! -f $work/mark ]] || fail "with the search restricted, the planted $name was loaded"
    fi
  done
  rm "$downloads/$name"
done

# The calls each program makes from its own code (their return address lies in its image), in
# order: the restriction must come before anything that can load a library by name.
for program in authcode-cli.exe authcode.exe; do
  # No display: the window program then fails to make its window, says so and ends by itself.
  (unset DISPLAY; WINEDEBUG=+relay,+loaddll timeout 120 "$here/wine-run" "$downloads/$program" \
     >"$work/$program.out" 2>"$work/$program.trace") || true
  python3 - "$work/$program.trace" "$downloads/$program" <<'PY' || fail "$program: the library search is not restricted first"
import re, struct, sys
path, exe = sys.argv[1], sys.argv[2]
program = exe.rsplit("/", 1)[-1]
trace = open(path, errors="replace").read()
base = re.search(r'^([0-9a-f]{4}):trace:loaddll:\w+ Loaded L"[^"]*\\\\' + re.escape(program) +
                 r'" at ([0-9A-Fa-f]+): native', trace, re.M)
if base is None:
    sys.exit(f"{program} did not start under Wine")
image = open(exe, "rb").read()
pe = struct.unpack_from("<I", image, 0x3C)[0]
size = struct.unpack_from("<I", image, pe + 24 + 56)[0]  # SizeOfImage, the same in PE32 and PE32+
# Other processes of the Wine session (its desktop, its services) load at the same address; the
# program's main thread is the one that loaded it.
thread, low = base.group(1), int(base.group(2), 16)
def own(line):
    m = re.search(r" ret=([0-9a-f]+)$", line)
    return m is not None and low <= int(m.group(1), 16) < low + size
calls = [l.split(":", 1)[1] for l in trace.splitlines()
         if re.match(thread + r":(Call|Ret) ", l) and own(l)]
first = next((i for i, c in enumerate(calls)
              if c.startswith("Call KERNEL32.SetDefaultDllDirectories(00000800)")), None)
if first is None:
    sys.exit(f"{program} never calls SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)")
# Anything that can load a library by name, or starts the windowing, OLE or the crypto service.
risky = re.compile(r"Call \w+\.(LoadLibrary|LdrLoadDll|OleInitialize|CoInitialize|CreateWindow|"
                   r"RegisterClass|InitCommonControls|MessageBox|ShellExecute|Crypt|SHGet)")
before = [c for c in calls[:first] if risky.match(c)]
if before:
    sys.exit(f"{program} calls {before[0].split('(')[0][5:]} before restricting the search")
after = calls[first:first + 12]
if not any(re.match(r"Ret  KERNEL32\.SetDefaultDllDirectories\(\) retval=0*1 ", c) for c in after):
    sys.exit(f"SetDefaultDllDirectories failed in {program}")
if not any(c.startswith('Call KERNEL32.SetDllDirectoryW(') and 'L"")' in c for c in after):
    sys.exit(f"{program} does not take the current folder out with SetDllDirectoryW(L\"\")")
loads = [c for c in calls[first:] if re.match(r"Call \w+\.LoadLibrary", c)]
by_name = [c for c in loads if not re.search(r'"[A-Za-z]:\\\\', c)]
if by_name:
    sys.exit(f"{program} loads a library by name: {by_name[0]}")
print(f"{program}: the search is restricted by its call {first + 1}, before OLE and windows; "
      f"libraries it loads later, all by full path: {len(loads)}")
PY
done
echo "library search under Wine: all checks passed"
