# Shared by the tools: install what is missing, then configure and build.
# Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAYHOUSE_BUILD_DIR:-$ROOT/build}"
JOBS="${PLAYHOUSE_JOBS:-$(nproc 2>/dev/null || echo 2)}" # PLAYHOUSE_JOBS on a shared machine

ensure_packages() {
    local missing=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < "$ROOT/tools/packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build [build-dir] [extra cmake args...]: configured by the desktop preset
# of CMakePresets.json, in that folder.
build() {
    local dir="${1:-$BUILD_DIR}"
    shift || true
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        cmake -S "$ROOT" --preset desktop -B "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$JOBS"
}

# The runner alone, with AddressSanitizer and UndefinedBehaviorSanitizer, in
# its own folder: build_sanitized [build-dir]
build_sanitized() {
    local dir="${1:-$ROOT/build-asan}"
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1"
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        cmake -S "$ROOT" --preset desktop -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
            -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
    fi
    cmake --build "$dir" -j "$JOBS" --target playhouse
}

# Monkey runs side by side, one per "seed:settings" line of MONKEY_RUNS, each
# EVENTS long: monkey_runs BINARY EVENTS. Fails with the first breach's report.
MONKEY_RUNS=(
    "1:"
    "2:--set scene=PlayScene"
    "3:--set scene=PlayScene"
    "4:"
)
monkey_runs() {
    local bin="$1" events="$2" out pids=() failed=0 run seed
    out="$(mktemp -d)"
    # Mesa and D-Bus leave leak reports at exit; leaks are checked by the logic tests.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1"
    for run in "${MONKEY_RUNS[@]}"; do
        seed="${run%%:*}"
        # shellcheck disable=SC2086 # the settings are words
        "$bin" --headless --set dataDir="$out/$seed" ${run#*:} --monkey "$events" --seed "$seed" \
            >"$out/$seed.log" 2>&1 &
        pids+=("$!")
    done
    local i=0
    for run in "${MONKEY_RUNS[@]}"; do
        seed="${run%%:*}"
        if ! wait "${pids[$i]}"; then
            echo "Monkey run with seed $seed (${run#*:}) failed:"
            grep -v '^info: ' "$out/$seed.log" | tail -40
            failed=1
        else
            grep '^Monkey:' "$out/$seed.log"
        fi
        i=$((i + 1))
    done
    rm -rf "$out"
    return "$failed"
}
