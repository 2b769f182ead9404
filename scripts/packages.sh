# Sourced by the build scripts: makes sure the Debian packages they need are
# there, installing them when run as root, naming them otherwise.
need_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing ${missing[*]}"
    if [ -z "${H2QMC_APT_UPDATED:-}" ]; then
      apt-get update -q >/dev/null
      export H2QMC_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "missing Debian packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

build_packages=(cmake g++ make pkg-config libcairo2-dev libx11-dev fonts-dejavu-core)
