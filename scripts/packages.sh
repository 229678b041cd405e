# Sourced by scripts/run and scripts/test: makes sure Debian packages are
# installed. As root the missing ones are installed with apt-get; otherwise
# the one command that installs them is printed and the script stops.

ensure_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# What building and running the program needs.
PROGRAM_PACKAGES=(build-essential cmake pkg-config libncurses-dev libsdl2-dev libchafa-dev
  zlib1g-dev hershey-fonts-data console-setup-linux nec2c libnlopt-cxx-dev)
# What the tests, the benchmarks and the fuzzing need on top (file: the
# Debian package test's cpack reads the libraries' types with it; ccache:
# the build compiles through it when it is there).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xauth libxtst-dev clang man-db
  libclang-rt-14-dev python3 file ccache slurm-wlm munge)
