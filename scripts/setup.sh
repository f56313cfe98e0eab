# Shared set-up for scripts/run and scripts/test (sourced, not run).
# Installs missing Debian packages when run as root, otherwise prints the
# exact apt line; then configures and builds the project.

TARN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TARN_BUILD="${TARN_BUILD:-$TARN_ROOT/build}"

# Build tools, Qt, RtMidi with JACK (libjack-jackd2-dev on the same line, so
# apt does not pick the other JACK), tests, benchmarks, fuzzing, and the real
# MIDI peers and X tools the integration tests drive.
TARN_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  librtmidi-dev libjack-jackd2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  jackd2 fluidsynth timgm6mb-soundfont
  xvfb xdotool x11-utils imagemagick
  at-spi2-core python3-pyatspi dbus
)

tarn_missing_packages() {
  local missing=()
  for p in "${TARN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

tarn_install() {
  local missing
  missing="$(tarn_missing_packages)"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

tarn_build() {
  local werror="${TARN_WERROR:-OFF}"
  cmake -S "$TARN_ROOT" -B "$TARN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARN_WERROR="$werror" "$@"
  cmake --build "$TARN_BUILD" --parallel "$(nproc)"
}
