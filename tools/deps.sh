# Sourced by ./run and ./test: installs the Debian packages the build needs, when they are missing.
# Uses apt-get directly as root, or through sudo otherwise.

TIPTOE_PACKAGES=(
  cmake ninja-build g++ ccache clang libclang-rt-14-dev lld pkg-config git python3 ca-certificates glslang-tools
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libx11-dev xvfb
  libbullet-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-droid-fallback
  libstb-dev libglm-dev libtinygltf-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
)

tiptoe_ensure_packages() {
  local missing=()
  local p
  for p in "${TIPTOE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 || true
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# Configures (once) and builds one build tree: tiptoe_build DIR [cmake options...]
# Our own builds treat warnings as errors, compile in batches (unity build) and keep line tables only.
tiptoe_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DTIPTOE_WARNINGS_AS_ERRORS=ON -DCMAKE_UNITY_BUILD=ON -DTIPTOE_LINE_TABLES_ONLY=ON \
      "$@" >&2
  fi
  cmake --build "$dir" -j "$(nproc)" >&2
}
