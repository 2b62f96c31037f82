# Shared by scripts/run, scripts/test and the benchmark: packages, builds, and a
# private Wine world (Xvfb display, prefix, zh_CN locale) that is stopped again.
# Source it; it sets ROOT, BUILD and the Wine environment.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TESSOREL_BUILD:-$ROOT/build}"

PACKAGES=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32 mingw-w64-tools binutils-mingw-w64
          wine wine64 xvfb xauth fonts-wqy-zenhei imagemagick cmake googletest locales python3-pil)

log() { printf '== %s\n' "$*" >&2; }

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if ((${#missing[@]})); then
        log "installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" = 0 ] || sudo="sudo"
        # Another build on this machine may hold the package lock for a while.
        $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            --no-install-recommends "${missing[@]}" >/dev/null
    fi
    if dpkg -s wine32:i386 >/dev/null 2>&1; then
        log "wine32:i386 is installed: it stops 64-bit wine from starting here; remove it (apt-get remove wine32:i386)"
        return 1
    fi
}

# build ARCH [TESTS]: configures and builds build/ARCH (x86_64 or i686).
build_arch() {
    local arch="$1" tests="${2:-OFF}"
    cmake -S "$ROOT" -B "$BUILD/$arch" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch.cmake" \
          -DTESSOREL_TESTS="$tests" >/dev/null
    cmake --build "$BUILD/$arch" -j"$(nproc)" >&2
}

# Wine needs the zh_CN locale on the Linux side for code page 936 and for
# Chinese file names; a private copy needs no change to the system.
setup_locale() {
    export LOCPATH="$BUILD/locale"
    if [ ! -d "$LOCPATH/zh_CN.UTF-8" ]; then
        mkdir -p "$LOCPATH"
        localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" 2>/dev/null || true
    fi
    [ -d "$LOCPATH/zh_CN.UTF-8" ] || { log "could not make the zh_CN.UTF-8 locale"; return 1; }
    { export LC_ALL=zh_CN.UTF-8; } 2>/dev/null
}

# A fresh prefix links the profile's Desktop, Documents, Music, Pictures,
# Videos and Downloads to the Linux home folder; whatever the program is
# pointed at in there must never reach the real home. Each becomes a real
# folder with a file in it (Wine only relinks an empty folder).
make_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        log "making a Wine prefix in $WINEPREFIX"
        wineboot -i >/dev/null 2>&1
    fi
    local profile folder
    for profile in "$WINEPREFIX"/drive_c/users/*/; do
        for folder in Desktop Documents Downloads Music Pictures Videos Templates; do
            if [ -L "$profile$folder" ]; then
                rm -f "$profile$folder"
                mkdir -p "$profile$folder"
            fi
            [ -d "$profile$folder" ] && [ ! -L "$profile$folder" ] && touch "$profile$folder/.keep-real-folder"
        done
    done
    local linked
    linked=$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -type l 2>/dev/null || true)
    [ -z "$linked" ] || { log "the prefix still links out of itself: $linked"; return 1; }
}

XVFB_PIDS=()
WINE_PREFIXES=()
WINE_STARTED=""

# start_wine_world PREFIX: an Xvfb display of its own, the prefix made and set
# up, and a persistent wineserver for it. Sets WORLD_DISPLAY. Worlds do not
# share windows or a registry, so test suites in two of them cannot disturb
# each other.
start_wine_world() {
    local prefix="$1" display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PIDS+=($!)
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    WORLD_DISPLAY=":$display"
    WINE_PREFIXES+=("$prefix")
    (
        export WINEPREFIX="$prefix" DISPLAY=":$display"
        make_prefix
        wineserver -p >/dev/null 2>&1 </dev/null &
        # Unmanaged windows: same places and sizes, and no 2 s wait on every hide.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        # The windows ask for 宋体; let Wine draw it with the CJK font that is installed.
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "宋体" /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "SimSun" /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
    )
}

# start_wine [PREFIX]: the main world (build/wineprefix, or PREFIX) for this
# shell; stopped on exit with every other world started.
start_wine() {
    local prefix="${1:-$BUILD/wineprefix}"
    setup_locale
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    trap stop_wine EXIT
    start_wine_world "$prefix"
    export WINEPREFIX="$prefix" DISPLAY="$WORLD_DISPLAY"
    WINE_STARTED=1
}

stop_wine() {
    local prefix pid
    if [ -n "$WINE_STARTED" ]; then
        for prefix in "${WINE_PREFIXES[@]}"; do WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; done
        WINE_STARTED=""
    fi
    for pid in "${XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XVFB_PIDS=()
    WINE_PREFIXES=()
}

# Windows path of a Linux path (Wine maps / to Z:).
windows_path() { printf 'Z:%s' "$(realpath -m "$1" | tr '/' '\\')"; }
