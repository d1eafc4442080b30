# Shared by the scripts. Sourcing it changes to the top of the checkout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

# Installs those packages of packages.txt that are missing.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system: see that the packages of scripts/lib/packages.txt are installed." >&2
        return
    fi
    local package missing=() as_root=()
    for package in $(grep -v '^#' scripts/lib/packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing, and installing them needs root (there is no sudo here):" >&2
            echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: builds the targets, or everything, with KIVRA_JOBS jobs if that is set. It reports on
# standard error, which leaves standard output to the program that is run afterwards.
build() {
    local preset=$1
    shift
    # The resource compiler writes each file's time into the library; a fresh checkout's times would make it new to
    # ccache.
    export QT_RCC_SOURCE_DATE_OVERRIDE=${QT_RCC_SOURCE_DATE_OVERRIDE:-1}
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" ${KIVRA_JOBS:+-j "$KIVRA_JOBS"} ${1:+--target "$@"} >&2
}
