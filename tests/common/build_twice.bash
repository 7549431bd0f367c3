# What the tests share that build the last commit twice, in two folders of different names, and
# compare what the two builds give byte for byte. Sourced by them after they set source_dir and
# folders (the two builds' folders; each build writes its log to the folder's name plus ".log").

# Each of the two builds, which run at the same time, takes a quarter of the machine.
jobs=${KNOBELWIX_REPRODUCIBLE_JOBS:-$(($(nproc) / 4 > 0 ? $(nproc) / 4 : 1))}

# Sets commit to the last commit of source_dir; skips (77) outside a git checkout.
find_commit() {
    if ! commit=$(git -C "$source_dir" rev-parse --verify --quiet HEAD); then
        echo "SKIP: $source_dir is not a git checkout"
        exit 77
    fi
}

# Clones the commit into the folder $1 and checks it out; uncommitted changes are not part of it.
clone_commit() {
    git clone --quiet --shared --no-checkout "$source_dir" "$1" &&
        git -C "$1" checkout --quiet --detach "$commit"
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

# Whether the files $1 and $2, one from each build, are the same byte for byte; says which.
same_in_both_builds() {
    if cmp --quiet "$1" "$2"; then
        echo "both builds of $commit give the same $(basename "$1") ($(stat -c %s "$1") bytes)"
        return 0
    fi
    echo "FAIL: the two builds of $commit differ: $1 $2"
    return 1
}
