# Running the 32-bit Tessorel.exe under this machine's 64-bit Wine. Source it
# after lib.sh.
#
# Debian's 32-bit Wine (wine32:i386) must not be installed here: once it is,
# /usr/bin/wine always picks the 32-bit loader and the 64-bit programs stop
# starting. So its packages are downloaded with a private package list and
# unpacked into $BUILD/wine32; nothing of the system changes, and a later run
# finds it all there. Wine starts a 32-bit process from a 64-bit one by running
# "wine" from the folder of its own loader, so the 64-bit loader used for the
# 32-bit suite is a copy placed beside a "wine" script that starts the unpacked
# 32-bit loader.

WINE32="$BUILD/wine32"
# The 64-bit loader that can start 32-bit programs.
WINE32_LOADER="$WINE32/loader/usr/lib/wine/wine64"
WINE32_X_LIBRARIES=(libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1)

setup_wine32() {
    local version stamp
    version="$(dpkg-query -W -f='${Version}' wine64)"
    stamp="$version $WINE32"
    if [ "$(cat "$WINE32/ready" 2>/dev/null)" = "$stamp" ]; then return 0; fi
    log "unpacking 32-bit Wine $version into $WINE32"
    local began=$SECONDS
    rm -rf "$WINE32"
    mkdir -p "$WINE32/apt/lists/partial" "$WINE32/apt/cache/archives/partial" "$WINE32/debs" "$WINE32/root"
    local apt=(-o APT::Architectures::=amd64 -o APT::Architectures::=i386
               -o "Dir::State::Lists=$WINE32/apt/lists" -o "Dir::Cache=$WINE32/apt/cache" -o Debug::NoLocking=1)
    [ "$(id -u)" != 0 ] || apt+=(-o APT::Sandbox::User=root)
    apt-get "${apt[@]}" update -qq >/dev/null
    # Everything the 32-bit Wine needs that this machine lacks, in i386 builds only.
    local wanted=("wine32:i386=$version" "libwine:i386=$version")
    local lib
    for lib in "${WINE32_X_LIBRARIES[@]}"; do wanted+=("$lib:i386"); done
    local packages
    packages=$(apt-get "${apt[@]}" install -s --no-install-recommends "${wanted[@]}" 2>/dev/null |
               awk '/^Inst / && $2 ~ /:i386$/ { print $2 }')
    [ -n "$packages" ] || { log "could not work out the 32-bit Wine packages"; return 1; }
    # shellcheck disable=SC2086
    (cd "$WINE32/debs" && apt-get "${apt[@]}" download $packages "wine32:i386=$version" "libwine:i386=$version" >/dev/null 2>&1) ||
        { log "could not download the 32-bit Wine packages"; return 1; }
    local deb
    for deb in "$WINE32"/debs/*.deb; do dpkg-deb -x "$deb" "$WINE32/root"; done

    # The i386 libraries, minus glibc's own: the host's libc6-i386 provides the
    # dynamic loader and libc, and mixing two glibc builds is unsafe.
    mkdir -p "$WINE32/lib"
    local glibc
    glibc=$(dpkg-deb -c "$WINE32"/debs/libc6_*_i386.deb | awk '{ print $6 }' | sed -n 's#.*/##p' | sort -u)
    local dir file
    for dir in "$WINE32/root/lib/i386-linux-gnu" "$WINE32/root/usr/lib/i386-linux-gnu"; do
        [ -d "$dir" ] || continue
        for file in "$dir"/*.so*; do
            [ -e "$file" ] || continue
            grep -qxF "$(basename "$file")" <<<"$glibc" && continue
            ln -sfn "$file" "$WINE32/lib/$(basename "$file")"
        done
    done
    rm -rf "$WINE32/debs" "$WINE32/apt"

    # The loader pair. Each finds its DLLs relative to its own real path.
    local bin="$WINE32/loader/usr/lib/wine"
    mkdir -p "$bin" "$WINE32/loader/usr/lib/x86_64-linux-gnu" "$WINE32/loader/usr/share"
    cp /usr/lib/wine/wine64 "$bin/wine64"
    ln -sfn /usr/lib/wine/wineserver "$bin/wineserver"
    ln -sfn /usr/lib/x86_64-linux-gnu/wine "$WINE32/loader/usr/lib/x86_64-linux-gnu/wine"
    ln -sfn /usr/share/wine "$WINE32/loader/usr/share/wine"
    cat >"$bin/wine" <<EOF
#!/bin/sh
LD_LIBRARY_PATH="$WINE32/lib\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" exec "$WINE32/root/usr/lib/wine/wine" "\$@"
EOF
    chmod +x "$bin/wine"
    # A 32-bit program that starts a 64-bit one runs "wine64" beside its loader.
    ln -sfn "$bin/wine64" "$WINE32/root/usr/lib/wine/wine64"
    ln -sfn /usr/lib/wine/wineserver "$WINE32/root/usr/lib/wine/wineserver"
    [ -e "$WINE32/root/usr/share/wine" ] || ln -sfn /usr/share/wine "$WINE32/root/usr/share/wine"
    "$bin/wine" --version >/dev/null 2>&1 || { log "the unpacked 32-bit Wine does not start"; return 1; }
    printf '%s\n' "$stamp" >"$WINE32/ready"
    log "32-bit Wine unpacked in $((SECONDS - began)) s"
}

# The running prefix ($WINEPREFIX, served by start_wine's wineserver) gets the
# 32-bit system DLLs that a 64-bit-only Wine left out of syswow64.
prepare_wine32_prefix() {
    local syswow64="$WINEPREFIX/drive_c/windows/syswow64"
    local stamp="$(cat "$WINE32/ready")"
    if [ "$(cat "$WINEPREFIX/.tessorel-wine32" 2>/dev/null)" = "$stamp" ]; then return 0; fi
    log "adding the 32-bit system to $WINEPREFIX"
    mkdir -p "$syswow64"
    cp -f "$WINE32"/root/usr/lib/i386-linux-gnu/wine/i386-windows/* "$syswow64/"
    cp -f /usr/i686-w64-mingw32/lib/zlib1.dll "$syswow64/"
    "$WINE32_LOADER" wineboot -u >/dev/null 2>&1
    printf '%s\n' "$stamp" >"$WINEPREFIX/.tessorel-wine32"
}
