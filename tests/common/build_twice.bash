# What the tests share that build the last commit twice and compare what the two builds give
# byte for byte. The two builds differ in their surroundings as reprotest varies them: the
# folder (its name and length), the time zone, the umask and the locale. Sourced by them after
# they set source_dir, work and folders (the two builds' folders; each build writes its log to
# the folder's name plus ".log").

# Each of the two builds, which run at the same time, takes a quarter of the machine.
jobs=${KNOBELWIX_REPRODUCIBLE_JOBS:-$(($(nproc) / 4 > 0 ? $(nproc) / 4 : 1))}

# Sets commit to the last commit of source_dir and commit_time to its time, and empties work;
# skips (77) outside a git checkout.
start_work() {
    if ! commit=$(git -C "$source_dir" rev-parse --verify --quiet HEAD); then
        echo "SKIP: $source_dir is not a git checkout"
        exit 77
    fi
    commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")
    rm -rf "$work"
    mkdir -p "$work"
}

# Clones the commit into the folder $1 and checks it out; uncommitted changes are not part of it.
clone_commit() {
    git clone --quiet --shared --no-checkout "$source_dir" "$1" &&
        git -C "$1" checkout --quiet --detach "$commit"
}

# Runs a command in the surroundings of build $1 (0 or 1): the first in UTC with umask 0022 and
# the locale C.UTF-8, the second 12:45 hours ahead of UTC (time zones in POSIX form, which need
# no time zone database), with umask 0002 and a German locale of its own (made in $work by
# localedef, from the package locales), as a German builder's machine would have it.
in_surroundings() {
    local which=$1
    shift
    if ((which == 0)); then
        (umask 0022 && exec env TZ=UTC0 LC_ALL=C.UTF-8 LANGUAGE= "$@")
    else
        if [[ ! -d $work/locale/de_DE.UTF-8 ]]; then
            mkdir -p "$work/locale"
            localedef --quiet -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" || {
                echo "FAIL: localedef could not make the German locale (package locales)"
                return 1
            }
        fi
        (umask 0002 && exec env TZ='<+1245>-12:45' LOCPATH="$work/locale" LC_ALL=de_DE.UTF-8 \
            LANGUAGE=de "$@")
    fi
}

# Builds the preset $1 alone (no tests) from the commit twice at once, each in its folder and
# surroundings, and packs each build's ZIP into its folder's name plus ".out". With $2 "epoch"
# the first build has SOURCE_DATE_EPOCH set to the commit's time, as a builder sets it; otherwise
# neither has, and each must take the commit's time by itself. Fails unless both give $3.
build_preset_twice() {
    local preset=$1 epoch_first=$2 what=$3 pids=() which
    for which in 0 1; do
        (
            folder=${folders[$which]}
            epoch=(-u SOURCE_DATE_EPOCH)
            [[ $epoch_first == epoch ]] && ((which == 0)) && epoch=(SOURCE_DATE_EPOCH="$commit_time")
            clone_commit "$folder" && cd "$folder" &&
                in_surroundings "$which" env "${epoch[@]}" bash -c '
                    cmake --preset "$1" -DKNOBELWIX_TESTS=OFF >/dev/null &&
                        cmake --build --preset "$1" -j "$2" >/dev/null &&
                        cd "build/$1" && cpack -G ZIP -B "$3" >/dev/null' \
                    build "$preset" "$jobs" "$folder.out"
        ) >"${folders[$which]}.log" 2>&1 &
        pids+=($!)
    done
    wait_for_both_builds "${pids[@]}" "$what"
}

# Whether every entry of the ZIP $1 carries the commit's time, as UTC gives it whatever the
# builder's time zone; says which do not.
zip_entries_at_commit_time() {
    python3 - "$1" "$commit_time" <<'PYTHON'
import sys, time, zipfile
archive, epoch = sys.argv[1], int(sys.argv[2])
# A ZIP entry's time is a time of day in two-second steps.
expected = time.gmtime(epoch - epoch % 2)[:6]
wrong = [(i.filename, i.date_time) for i in zipfile.ZipFile(archive).infolist()
         if i.date_time != expected]
if wrong:
    sys.exit(f"FAIL: ZIP entries not at the commit's time {expected}: {wrong}")
PYTHON
}

# Waits for the two builds started in the background (process ids $1 and $2); unless both
# succeeded, shows the end of both logs and fails, saying that a build did not give $3.
wait_for_both_builds() {
    local failed=0
    wait "$1" || failed=1
    wait "$2" || failed=1
    if ((failed)); then
        tail -n 30 "${folders[0]}.log" "${folders[1]}.log"
        echo "FAIL: a build did not give $3"
        exit 1
    fi
}

# Whether the files (or folders) $1 and $2, one from each build, are the same byte for byte;
# says which, and where they differ, with diffoscope.
same_in_both_builds() {
    if diff --recursive --brief "$1" "$2" >/dev/null; then
        local bytes
        bytes=$(du --summarize --bytes "$1" | cut -f1)
        echo "both builds of $commit give the same $(basename "$1") ($bytes bytes)"
        return 0
    fi
    echo "FAIL: the two builds of $commit differ: $1 $2"
    if command -v diffoscope >/dev/null; then
        diffoscope --no-progress --text - --max-text-report-size 200000 \
            --exclude-directory-metadata yes "$1" "$2"
    else
        diff --recursive --brief "$1" "$2"
        [[ -d $1 ]] || cmp --verbose "$1" "$2" | head -n 5
    fi
    return 1
}
