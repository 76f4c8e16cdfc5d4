# Sourced by scripts/run and scripts/test: installs what is missing and
# builds. Not meant to be run on its own.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs every package of scripts/packages.txt that is not installed yet;
# the package lists are refreshed only when something must be installed.
plumex_install_packages() {
    local wanted=() missing=() pkg
    mapfile -t wanted < <(grep -v '^\s*#' "$repo_root/scripts/packages.txt" | awk 'NF {print $1}')
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        # The 32-bit library's run-time libraries (":i386") come from
        # Debian's i386 architecture, added beside the native one.
        if printf '%s\n' "${missing[@]}" | grep -q ':i386$' \
            && ! dpkg --print-foreign-architectures | grep -qx i386; then
            $sudo dpkg --add-architecture i386
        fi
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# plumex_build <build dir> [cmake options...]
plumex_build() {
    local dir="$1"
    shift
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    # Paths relative to the clone, so that another clone of the same tree
    # (CI's) finds the objects this one compiled.
    export CCACHE_BASEDIR="$repo_root"
    export CCACHE_NOHASHDIR=1
    cmake -S "$repo_root" -B "$repo_root/$dir" -G Ninja "$@" >/dev/null
    cmake --build "$repo_root/$dir"
}
