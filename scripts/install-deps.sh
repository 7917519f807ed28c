#!/usr/bin/env bash
# Installs the Debian packages the project needs: "play" (the default) what
# building and playing the client and the test gate take (./run.sh), "test"
# those and what the tests, benchmarks and fuzzing take besides (./test.sh).
# Quiet and quick when everything is present already.
set -euo pipefail

play=(
  cmake ninja-build g++ pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-image1.2-dev
  liblua5.1-0-dev libmd-dev libiberty-dev
  fonts-wqy-zenhei
)
# GoogleTest and Benchmark; Xvfb for the tests in a real window; clang and
# its runtime for the fuzz targets; asio for the transport's benchmark; lld
# links the large sanitizer binaries.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-14-dev libasio-dev lld
)

case "${1:-play}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *)
    echo "install-deps: unknown set \"$1\"; give play or test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
