#!/usr/bin/env bash
# fuzz.sh: build the fuzzing targets with AFL++ instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzz one target (or all) for a number of executions.
#
#   scripts/fuzz.sh TARGET [EXECS] [JOBS]
#
# TARGET is program (program text run by the awk executable with -safe, and with the options
# in FUZZ_PROGRAM_OPTIONS, such as --posix), regex, printf, input, or all. EXECS (default 1000000) is the total over JOBS parallel instances
# (default 2). Seeds come from fuzz/corpus/TARGET; findings land in $FUZZ_OUT/TARGET
# (default out/fuzz). A fatal error (exit status 2) is a normal outcome; crashes, sanitizer
# reports and hangs are findings, listed at the end. The exit status is 1 if any was found.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz.sh TARGET [EXECS] [JOBS]}
execs=${2:-1000000}
jobs=${3:-2}
build=${FUZZ_BUILD:-build-fuzz}
out=${FUZZ_OUT:-out/fuzz}
timeout_ms=${FUZZ_TIMEOUT_MS:-3000}
# The plain build runs with its address space limited to this many MB, as the sanitizer
# build fails allocations past 256 MB: a program asking for a gigabyte of output then ends
# at once with "out of memory" instead of spending seconds filling the memory.
plainmem=${FUZZ_PLAIN_MEM_MB:-800}

if ! command -v afl-fuzz >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq afl++ >/dev/null
  else
    echo "afl-fuzz is missing; install it with: sudo apt-get install -y afl++"; exit 1
  fi
fi
source scripts/deps.sh

# Two builds: one with the sanitizers and one without. A process under the sanitizers
# starts about twenty times slower, and every fatal error (most cases of malformed text)
# ends one, even for the harnesses that loop over cases in one process (regex, printf). So
# with more than one job the first instance runs the sanitizer build and the others the
# plain build, sharing one queue; afterwards every queued case is replayed under the
# sanitizers. FUZZ_SKIP_BUILD=1 reuses builds made before (for targets run side by side).
if [ "${FUZZ_SKIP_BUILD:-0}" != 1 ]; then
  for b in "$build:ON" "$build-plain:OFF"; do
    CXX=afl-clang-fast++ cmake -S . -B "${b%:*}" -DAWK_FUZZ=ON -DAWK_TESTS=OFF \
      -DAWK_SANITIZE="${b##*:}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "${b%:*}" -j"$(nproc)" >/dev/null
  done
fi

# Sanitizers abort so the fuzzer sees a crash; an allocation past 256 MB fails like a full
# memory, which the interpreter reports as a fatal error (so a program asking for gigabytes
# of output ends at once rather than showing as a hang).
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=256:detect_stack_use_after_return=0
export UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_AFFINITY=1

# The command line of target $1 in build $2.
command_of() {
  case $1 in
    program) echo "$2/awk -safe ${FUZZ_PROGRAM_OPTIONS:-} -f @@" ;;
    input) echo "$2/input_fuzz @@" ;;
    regex|printf) echo "$2/${1}_fuzz" ;;
    *) echo "unknown target $1" >&2; exit 1 ;;
  esac
}

run_target() {
  local t=$1 dict=() cmd
  [ "$t" = program ] && dict=(-x fuzz/awk.dict)
  local dir="$out/$t" per=$(( (execs + jobs - 1) / jobs )) pids=() mixed=0 first
  [ "$jobs" -gt 1 ] && mixed=1
  first=$per
  if [ "$mixed" = 1 ]; then     # the slow sanitizer instance gets a smaller share
    first=$(( execs / (5 * jobs) ))
    per=$(( (execs - first + jobs - 2) / (jobs - 1) ))
  fi
  rm -rf "$dir"; mkdir -p "$dir"
  for i in $(seq 1 "$jobs"); do
    local role=-S b=$build quota=$per
    [ "$i" = 1 ] && role=-M quota=$first
    [ "$mixed" = 1 ] && [ "$i" != 1 ] && b=$build-plain
    cmd=$(command_of "$t" "$b")
    local mem=none
    [ "$b" = "$build-plain" ] && mem=$plainmem
    # shellcheck disable=SC2086
    afl-fuzz -i "fuzz/corpus/$t" -o "$dir" $role "f$i" -E "$quota" -t "$timeout_ms" -m "$mem" \
      "${dict[@]}" -- $cmd </dev/null >"$dir/f$i.log" 2>&1 &
    pids+=($!)
  done
  wait "${pids[@]}" || true
  replay "$t"
  report "$t"
}

# Runs every queued case of target $1 once more under the sanitizers; a case that ends by a
# signal (a sanitizer report aborts) is copied to $out/$1/replay-findings.
replay() {
  local t=$1 dir="$out/$1" cmd n=0 rc slow=0
  mkdir -p "$dir/replay-findings"
  cmd=$(command_of "$t" "$build")
  for f in "$dir"/*/queue/id:*; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    rc=0
    if [[ $cmd == *@@ ]]; then
      # shellcheck disable=SC2086
      timeout $((timeout_ms / 1000 + 2)) ${cmd%@@} "$f" </dev/null >/dev/null 2>&1 || rc=$?
    else
      # shellcheck disable=SC2086
      timeout $((timeout_ms / 1000 + 2)) $cmd <"$f" >/dev/null 2>&1 || rc=$?
    fi
    if [ "$rc" -ge 128 ]; then cp "$f" "$dir/replay-findings/"; fi
    if [ "$rc" = 124 ]; then slow=$((slow + 1)); fi
  done
  echo "$t: replayed $n queued cases under the sanitizers; $slow ran past the limit there"
}

# Runs every hang of target $1 again without the fuzzer and without the sanitizers (JOBS at a
# time), for up to three times the limit. One that now ends within the limit was slow only
# under the sanitizers (deep recursion there costs several times more), which is noted but no
# finding; one that ends later was slow, a finding; one still running loops for ever, which is
# a finding for the harnesses but, for program text, an endless program (its text says so;
# the files are kept in $out/$1/endless for a look).
triage_one() {
  local dir=$1 cmd=$2 f=$3 rc=0 start ms
  start=$(date +%s%N)
  if [[ $cmd == *@@ ]]; then
    # shellcheck disable=SC2086
    (ulimit -v $((plainmem * 1024)); timeout $((3 * timeout_ms / 1000)) ${cmd%@@} "$f" </dev/null >/dev/null 2>&1) || rc=$?
  else
    # shellcheck disable=SC2086
    (ulimit -v $((plainmem * 1024)); timeout $((3 * timeout_ms / 1000)) $cmd <"$f" >/dev/null 2>&1) || rc=$?
  fi
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ "$rc" = 124 ]; then cp "$f" "$dir/endless/"
  elif [ "$ms" -lt "$timeout_ms" ]; then cp "$f" "$dir/sanitizer-slow/"
  else cp "$f" "$dir/slow/"; fi
}

triage() {
  local dir="$out/$1" cmd f
  mkdir -p "$dir/slow" "$dir/endless" "$dir/sanitizer-slow"
  cmd=$(command_of "$1" "$build-plain")
  for f in "$dir"/*/hangs/id:*; do
    [ -f "$f" ] || continue
    triage_one "$dir" "$cmd" "$f" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  done
  wait || true
}

found=0
report() {
  local dir="$out/$1" total=0 crashes=0 hangs=0 slow endless sanslow
  for s in "$dir"/*/fuzzer_stats; do
    [ -f "$s" ] || continue
    total=$((total + $(sed -n 's/^execs_done *: *//p' "$s")))
  done
  crashes=$(find "$dir" -path '*/crashes/id:*' | wc -l)
  hangs=$(find "$dir" -path '*/hangs/id:*' | wc -l)
  crashes=$((crashes + $(find "$dir/replay-findings" -type f | wc -l)))
  triage "$1"
  slow=$(find "$dir/slow" -type f | wc -l)
  endless=$(find "$dir/endless" -type f | wc -l)
  sanslow=$(find "$dir/sanitizer-slow" -type f | wc -l)
  echo "$1: $total executions, $crashes crashes, $hangs hangs: $slow slow," \
    "$sanslow slow only under the sanitizers, $endless endless (in $dir)"
  if [ "$1" = program ]; then hangs=$slow; else hangs=$((slow + endless)); fi
  [ "$crashes" = 0 ] && [ "$hangs" = 0 ] || found=1
}

if [ "$target" = all ]; then
  for t in program regex printf input; do run_target "$t"; done
else
  run_target "$target"
fi
exit "$found"
