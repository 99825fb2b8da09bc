# Shared set-up for the scripts: installs the Debian packages the build needs (only those that
# are missing) and configures a build folder. Sourced, not run.

CB_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev clang-tidy clang-format
  libsqlite3-dev qt6-base-dev libgl-dev qt6-positioning-dev libqt6positioning6-plugins
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libgps-dev gpsd gpsd-clients libcpp-httplib-dev
  libosmium2-dev libprotozero-dev libexpat1-dev zlib1g-dev libbz2-dev
  fonts-dejavu-core dbus-daemon
  desktop-file-utils appstream shared-mime-info librsvg2-bin chromium
  xvfb matchbox-window-manager xdotool
  debhelper dpkg-dev lintian systemd man-db
)

cb_missing_packages() {
  local missing=() p
  for p in "${CB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

cb_install_packages() {
  local missing
  missing=$(cb_missing_packages)
  [ -z "$missing" ] && return 0
  local line="apt-get update && apt-get install -y --no-install-recommends $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo -n"
    else
      echo "These packages are missing; as root, run:" >&2
      echo "  $line" >&2
      exit 1
    fi
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  $sudo apt-get install -y -q --no-install-recommends $missing
}

# cb_configure BUILD_DIR [cmake options...]
# A new folder gets Ninja; one configured before keeps the generator it has (cmake refuses to
# change it), and reconfiguring with the same options rebuilds nothing.
cb_configure() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@"
  else
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
}

# The programs as users run them, in build/ (build/bin/): optimised with debug information, no
# sanitizers, no tests, warnings not fatal. Every option is given, so a build/ configured
# otherwise before (by hand, or by an older scripts/test) is brought back to this.
cb_configure_programs() {
  cb_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCB_SANITIZE=OFF -DCB_WERROR=OFF \
    -DCB_TESTS=OFF -DCB_BENCH=OFF -DCB_FUZZ=OFF "$@"
}
