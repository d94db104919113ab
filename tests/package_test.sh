#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks the SHA256SUMS beside it and that every
# member is dated SOURCE_DATE_EPOCH, unpacks it into a temporary root, runs the unpacked tool and
# validates the desktop entry and the AppStream metadata.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SOURCE_DATE_EPOCH=1700000000 cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" \
  >"$tmp/cpack.log" 2>&1 || fail "cpack failed: $(cat "$tmp/cpack.log")"
deb=$(ls "$tmp"/out/authcode_*.deb)
debs=("$tmp"/out/*.deb)
[[ $(awk '{print $2}' "$tmp/out/SHA256SUMS" | sort) == "$(cd "$tmp/out" && ls ./*.deb | sed 's|^\./||' | sort)" ]] &&
  (cd "$tmp/out" && sha256sum --quiet -c SHA256SUMS) ||
  fail "SHA256SUMS beside the packages is wrong: $(cat "$tmp/out/SHA256SUMS")"
for package in "${debs[@]}"; do
  dates=$(TZ=UTC dpkg-deb -c "$package" | awk '{print $4, $5}' | sort -u)
  [[ $dates == "2023-11-14 22:13" ]] || fail "$(basename "$package"): members not dated SOURCE_DATE_EPOCH: $dates"
done
dpkg-deb -x "$deb" "$tmp/root"

code=$("$tmp/root/usr/bin/authcode-cli") || fail "the unpacked authcode-cli failed"
[[ $code == "$("$build/authcode-cli")" ]] || fail "the unpacked tool prints another code: $code"
if [[ -x $build/authcode ]]; then
  [[ -x $tmp/root/usr/bin/authcode ]] || fail "the window program is not in the package"
fi
[[ -s $tmp/root/usr/share/man/man1/authcode-cli.1.gz ]] || fail "no manual page"
[[ -s $tmp/root/usr/share/man/zh_CN/man1/authcode-cli.1.gz ]] || fail "no Chinese manual page"
# The tool's messages in Chinese, found by the installed program where the package puts them.
for language in zh_CN zh_TW; do
  [[ -s $tmp/root/usr/share/locale/$language/LC_MESSAGES/authcode-cli.mo ]] ||
    fail "no $language message catalogue in the package"
done
mkdir "$tmp/locales"
localedef -i zh_CN -f UTF-8 "$tmp/locales/zh_CN.UTF-8" 2>/dev/null || [[ -f $tmp/locales/zh_CN.UTF-8/LC_CTYPE ]] ||
  fail "localedef could not make zh_CN.UTF-8: run scripts/install-deps (locales)"
LOCPATH=$tmp/locales LC_ALL=zh_CN.UTF-8 "$tmp/root/usr/bin/authcode-cli" --help | grep -qF "用法：" ||
  fail "the unpacked authcode-cli does not find its Chinese catalogue"
# Many machines: the playbook, and the compare service with its timer (tests/fleet runs them).
for file in usr/share/authcode/ansible/authcode.yml usr/share/authcode/ansible/ansible.cfg \
            usr/share/authcode/ansible/callback_plugins/authcode_plain.py \
            usr/share/authcode/ansible/roles/authcode_report/action_plugins/authcode_read.py \
            usr/share/authcode/ansible/roles/authcode_report/python/authcode_fleet/verdict.py \
            usr/lib/systemd/system/authcode-compare.service usr/lib/systemd/system/authcode-compare.timer; do
  [[ -s $tmp/root/$file ]] || fail "no $file in the package"
done
[[ -z $(find "$tmp/root/usr/share/authcode/ansible" -name '__pycache__' -o -name '*.pyc') ]] ||
  fail "Python caches in the package's playbook"
[[ -x $tmp/root/usr/libexec/authcode/compare-registered ]] || fail "no compare command for the service"
for size in 16 32 48 256; do
  icon=$tmp/root/usr/share/icons/hicolor/${size}x${size}/apps/com.example.authcode.png
  [[ $(file -b "$icon" 2>/dev/null) == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
    fail "no ${size}x${size} icon in the theme: $(file -b "$icon" 2>&1)"
done

desktop-file-validate "$tmp"/root/usr/share/applications/*.desktop ||
  fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli rejects the metainfo"
dpkg-deb -f "$deb" Depends | grep -q fonts-wqy-microhei || fail "no CJK font among the dependencies"

# Lintian must find neither an error nor a warning, in any of the packages.
lintian --fail-on error,warning "${debs[@]}" >"$tmp/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$tmp/lintian.log")"
# The library's packages: installed together, and used as docs/library.md shows.
"$(dirname "$0")/lib/deb_test.sh" "$tmp/out" "$build"
echo "package: all checks passed"
