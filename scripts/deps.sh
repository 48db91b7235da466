#!/usr/bin/env bash
# Installs the Debian packages that building, baking and testing need.
# Prints which ones are missing and installs only those (with sudo when not root).
# With --dev it also installs what developers use to measure and look at the
# game: screenshots of a real window and CPU figures. With --fuzz it also
# installs clang 16 with its libFuzzer and sanitizer runtimes, for the fuzz
# preset (docs/fuzzing.md); clang 14 cannot compile the C++ library's ranges.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format clang-tidy python3
  libsdl2-dev libsdl2-mixer-dev
  libpango1.0-dev libcairo2-dev librsvg2-dev librsvg2-bin libwebp-dev
  libyaml-cpp-dev nlohmann-json3-dev libpugixml-dev
  libzip-dev zlib1g-dev libsodium-dev libcurl4-openssl-dev libssl-dev
  libcli11-dev libfmt-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  gettext abcmidi fluidsynth fluid-soundfont-gm sox libsox-fmt-base libvorbis-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-ui-core fonts-noto-color-emoji
  xvfb xauth
)
case "${1:-}" in
  --dev) packages+=(x11-apps netpbm xdotool valgrind) ;;
  --fuzz) packages+=(clang-16 libclang-rt-16-dev llvm-16) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
