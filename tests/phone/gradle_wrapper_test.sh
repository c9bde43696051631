#!/bin/sh
# The app's gradlew without the wrapper's jar, against a made-up distribution
# served from a file:// URL: the first run downloads, checks and runs it with
# the arguments; later runs use what is installed; a wrong checksum is refused
# and leaves nothing; runs started together install it once; without unzip
# python3 unpacks it.
# Usage: gradle_wrapper_test.sh GRADLEW WORK_FOLDER
set -u
gradlew=$1
work=$2
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work" && mkdir -p "$work/dist/gradle-9.9/bin" || exit 1
cat >"$work/dist/gradle-9.9/bin/gradle" <<'SCRIPT'
#!/bin/sh
echo "gradle 9.9 ran with $# arguments:"
for argument in "$@"; do echo "[$argument]"; done
SCRIPT
chmod +x "$work/dist/gradle-9.9/bin/gradle"
(cd "$work/dist" && python3 -m zipfile -c "$work/gradle-9.9-bin.zip" gradle-9.9) || exit 1
good_sum=$(sha256sum "$work/gradle-9.9-bin.zip" | cut -c1-64)
url="file://$work/gradle-9.9-bin.zip"
# The folder name Gradle's wrapper gives this URL: its MD5 in base 36.
hash=$(python3 -c '
import hashlib, sys
n = int(hashlib.md5(sys.argv[1].encode()).hexdigest(), 16)
digits = ""
while True:
    n, r = divmod(n, 36)
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"[r] + digits
    if n == 0: break
print(digits)' "$url")

# A copy of the app's wrapper scripts with properties naming the test's zip.
make_project() { # folder sha256
    mkdir -p "$1/gradle/wrapper"
    cp "$gradlew" "$1/gradlew"
    {
        echo "distributionBase=GRADLE_USER_HOME"
        echo "distributionPath=wrapper/dists"
        echo "distributionUrl=$(echo "$url" | sed 's/:/\\:/')"
        echo "distributionSha256Sum=$2"
        echo "zipStoreBase=GRADLE_USER_HOME"
        echo "zipStorePath=wrapper/dists"
    } >"$1/gradle/wrapper/gradle-wrapper.properties"
}

expected_output='gradle 9.9 ran with 2 arguments:
[assembleDebug]
[--project-prop=a b]'
installed="$work/home/wrapper/dists/gradle-9.9-bin/$hash"

# First run: downloaded, checked, unpacked, run with the arguments as given.
make_project "$work/project" "$good_sum"
output=$(GRADLE_USER_HOME="$work/home" "$work/project/gradlew" assembleDebug '--project-prop=a b' 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "first run exited $status: $(cat "$work/err")"
[ "$output" = "$expected_output" ] || fail "first run printed: $output"
grep -q "downloading $url" "$work/err" || fail "first run did not say it downloads: $(cat "$work/err")"
[ -f "$installed/gradle-9.9-bin.zip.ok" ] || fail "no marker in $installed (the folder is named after the URL's MD5)"
[ -x "$installed/gradle-9.9/bin/gradle" ] || fail "not unpacked into $installed"

# Second run, with the source gone: nothing downloaded, same result.
mv "$work/gradle-9.9-bin.zip" "$work/source.zip"
output=$(GRADLE_USER_HOME="$work/home" "$work/project/gradlew" assembleDebug '--project-prop=a b' 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "second run exited $status: $(cat "$work/err")"
[ "$output" = "$expected_output" ] || fail "second run printed: $output"
[ -s "$work/err" ] && fail "second run wrote: $(cat "$work/err")"
mv "$work/source.zip" "$work/gradle-9.9-bin.zip"

# A wrong checksum: refused, said so, and nothing left behind to run.
wrong_sum=0000000000000000000000000000000000000000000000000000000000000000
make_project "$work/wrong" "$wrong_sum"
output=$(GRADLE_USER_HOME="$work/wrong-home" "$work/wrong/gradlew" assembleDebug 2>"$work/err")
status=$?
[ "$status" = 0 ] && fail "a wrong checksum was accepted"
[ -z "$output" ] || fail "a wrong checksum ran Gradle: $output"
grep -q "SHA-256 of $url is $good_sum, but .* wants $wrong_sum; the download is deleted" "$work/err" ||
    fail "unclear refusal: $(cat "$work/err")"
left=$(find "$work/wrong-home" -mindepth 1 ! -type d)
[ -z "$left" ] || fail "a refused download left: $left"
find "$work/wrong-home" -name 'gradle-9.9' | grep -q . && fail "a refused download was unpacked"

# Four first runs at once: each runs Gradle, one distribution is installed
# and no temporary file or lock stays.
for run in 1 2 3 4; do
    (GRADLE_USER_HOME="$work/together-home" "$work/project/gradlew" assembleDebug '--project-prop=a b' \
        >"$work/together.$run" 2>"$work/together-err.$run"; echo "exit $?" >>"$work/together.$run") &
done
wait
for run in 1 2 3 4; do
    [ "$(cat "$work/together.$run")" = "$expected_output
exit 0" ] || fail "run $run of four together: $(cat "$work/together.$run" "$work/together-err.$run")"
done
entries=$(ls -A "$work/together-home/wrapper/dists/gradle-9.9-bin/$hash" | tr '\n' ' ')
[ "$entries" = "gradle-9.9 gradle-9.9-bin.zip gradle-9.9-bin.zip.ok " ] ||
    fail "four runs together left: $entries"

# Without unzip: python3 unpacks it, and bin/gradle still runs.
mkdir -p "$work/no-unzip-bin"
for tool in sh sed tail tr awk cut md5sum sha256sum curl mkdir mv rm chmod sleep cat dirname java; do
    path=$(command -v "$tool") && ln -sf "$path" "$work/no-unzip-bin/$tool"
done
# The interpreter itself, not a launcher script that needs more of the path.
ln -sf "$(python3 -c 'import sys; print(sys.executable)')" "$work/no-unzip-bin/python3"
output=$(PATH="$work/no-unzip-bin" GRADLE_USER_HOME="$work/python-home" "$work/project/gradlew" \
    assembleDebug '--project-prop=a b' 2>"$work/err")
[ "$output" = "$expected_output" ] || fail "without unzip printed: $output $(cat "$work/err")"

if [ "$failures" != 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "gradlew: downloaded, checked, reused, refused and shared as expected"
