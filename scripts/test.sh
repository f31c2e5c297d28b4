#!/usr/bin/env bash
# test.sh: build with warnings as errors and run every test, then build again with
# AddressSanitizer and UndefinedBehaviorSanitizer and run the whole suite once more.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
jobs=$(nproc)

# Tools a few tests use (scale-out on one machine and across namespaced hosts over ssh,
# manual-page lint, benchmark check). Those tests skip when a tool is absent, so a failed
# install here is reported and the run goes on.
extra=()
command -v parallel >/dev/null 2>&1 || extra+=(parallel)
[ -x /usr/sbin/sshd ] || extra+=(openssh-server)
command -v ip >/dev/null 2>&1 || extra+=(iproute2)
command -v mandoc >/dev/null 2>&1 || extra+=(mandoc)
command -v perl >/dev/null 2>&1 || extra+=(perl)
command -v lua5.4 >/dev/null 2>&1 || extra+=(lua5.4)
if [ ${#extra[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing test tools: ${extra[*]}"
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${extra[@]}"; } >/dev/null 2>&1 \
      || echo "could not install ${extra[*]}; the tests that need them will be skipped"
  else
    echo "optional test tools missing (tests that need them are skipped): sudo apt-get install -y ${extra[*]}"
  fi
fi

echo "== build (warnings are errors)"
cmake -S . -B build -DAWK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
echo "== tests"
ctest --test-dir build -j"$jobs" --output-on-failure

echo "== build with sanitizers"
cmake -S . -B build-asan -DAWK_WERROR=ON -DAWK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure

# The portable loops that stand in for the vector scans on other processors: built and run
# here too, so that they stay right though this machine never takes them.
echo "== build without the vector scans"
cmake -S . -B build-scalar -DAWK_WERROR=ON -DAWK_SIMD=OFF >/dev/null
cmake --build build-scalar -j"$jobs"
echo "== tests without the vector scans"
ctest --test-dir build-scalar -j"$jobs" --output-on-failure
