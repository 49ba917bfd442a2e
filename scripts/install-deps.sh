#!/usr/bin/env bash
# Installs the Debian packages that building and running the program and its developer tool need;
# with --tests, also those that only the tests, benchmarks and fuzz targets use.
# Safe to run again: it does nothing when all packages are present.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config
  # libraries of the program and the developer tool (libpng: the tool's pictures)
  libsdl2-dev libopenal-dev libwildmidi-dev freepats libbullet-dev libpng-dev
  libvulkan-dev mesa-vulkan-drivers glslc spirv-tools
  # the X server's fonts, without which SDL's message box for a fatal error can't draw and never shows
  xfonts-base
)

TEST_PACKAGES=(
  # the fuzz targets' compiler and its sanitizer runtimes
  clang libclang-rt-14-dev
  # test and benchmark frameworks, and the reference maths of the camera tests
  libgtest-dev libgmock-dev libbenchmark-dev libglm-dev
  # outside tools and sample files the tests compare against
  ffmpeg sox imagemagick assimp-testmodels vulkan-validationlayers vulkan-tools
  # the MIDI player whose renders the music tests compare against
  wildmidi
  # a headless X server for the window tests, real key presses into it, a window manager for the
  # full-screen modes and the tools that report what the server shows
  xvfb xauth xdotool evilwm x11-utils
)

case "${1:-}" in
  "") ;;
  --tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "Usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
