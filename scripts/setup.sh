# Shared set-up for scripts/run and scripts/test (sourced, not run).
# Installs missing Debian packages when run as root, otherwise prints the
# exact apt line; then configures and builds the project.

TARN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Run and test builds have folders of their own (build/run, build/test), so
# switching between the two commands rebuilds nothing.
tarn_build_dir() {
  TARN_BUILD="${TARN_BUILD:-$TARN_ROOT/build/$1}"
}

# What building and running the console needs: build tools, Qt, RtMidi with
# JACK (libjack-jackd2-dev on the same line, so apt does not pick the other
# JACK).
TARN_RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  librtmidi-dev libjack-jackd2-dev
  # The built-in synth and a small GM font, so the first run plays.
  libfluidsynth-dev timgm6mb-soundfont
  # The browser remote: its WebSocket and the QR code of its address.
  qt6-websockets-dev libqrencode-dev
)
# What the tests add: GoogleTest and Benchmark, clang for the fuzzer, the
# real JACK server, MIDI clients, X server and accessibility bus the
# integration tests drive, and the desktop's MIME and desktop-entry tools the
# file-type tests register with and ask (the console runs the database
# updates only where they are installed).
TARN_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  jackd2 fluidsynth timgm6mb-soundfont
  xvfb xdotool x11-utils
  at-spi2-core python3-pyatspi dbus
  # The browser remote's page in a real browser.
  chromium chromium-driver python3-selenium
  # The mixer file type on the desktop (the registration tests).
  shared-mime-info xdg-utils libfile-mimeinfo-perl
  # Packaging: icons rendered from the SVG, the .deb's dependencies
  # (dpkg-shlibdeps), and the validators of the desktop entry and metainfo.
  librsvg2-bin dpkg-dev desktop-file-utils appstream
)
TARN_PACKAGES=("${TARN_RUN_PACKAGES[@]}")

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
  # A unity build compiles several sources at once: Qt's and the test
  # framework's headers are parsed a fraction as often (TARN_UNITY=OFF for one
  # source at a time, as an editor's build does).
  cmake -S "$TARN_ROOT" -B "$TARN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_UNITY_BUILD="${TARN_UNITY:-ON}" -DTARN_WERROR="$werror" "$@"
  cmake --build "$TARN_BUILD" --parallel "$(nproc)"
}
