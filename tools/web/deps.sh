#!/usr/bin/env bash
# Builds the libraries the browser build links (Bullet, FreeType, GoogleTest, and SDL2 with
# SDL2_ttf for the drawer's software renderer and text) for WebAssembly
# from Debian's own source packages, into DIR/prefix. Each library is built once: a stamp file
# beside the prefix records it, so later builds skip straight to the game.
#   tools/web/deps.sh DIR
set -euo pipefail
dir=$(realpath -m "$1")
src=$dir/src
prefix=$dir/prefix
mkdir -p "$src" "$prefix"
jobs=$(nproc 2>/dev/null || echo 2)

# Debian's source package name, the folder it unpacks to, and how to configure it.
fetch() {  # fetch PACKAGE GLOB -> prints the unpacked folder
  local found
  found=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n 1)
  if [ -z "$found" ]; then
    (cd "$src" && apt-get source -qq "$1" >"$src/$1.log" 2>&1) ||
      { cat "$src/$1.log" >&2; echo "apt-get source $1 failed (is a deb-src entry set up?)" >&2; exit 1; }
    found=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n 1)
  fi
  echo "$found"
}

build_cmake() {  # build_cmake NAME SOURCE [cmake args]
  local name=$1 source=$2; shift 2
  local stamp=$dir/$name.done
  [ -f "$stamp" ] && return 0
  echo "web deps: building $name for WebAssembly"
  rm -rf "$dir/build-$name"
  emcmake cmake -S "$source" -B "$dir/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/$name.log" 2>&1 ||
    { tail -30 "$dir/$name.log" >&2; exit 1; }
  cmake --build "$dir/build-$name" -j "$jobs" >>"$dir/$name.log" 2>&1 &&
    cmake --install "$dir/build-$name" >>"$dir/$name.log" 2>&1 ||
    { tail -30 "$dir/$name.log" >&2; exit 1; }
  touch "$stamp"
}

bullet=$(fetch bullet 'bullet-*')
build_cmake bullet "$bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF

# Only the modules of tools/web/noggin_ftmodule.h (the fonts' own formats): the others stay out of the
# .wasm. (Named anew so that a folder holding the whole library builds this one.)
freetype=$(fetch freetype 'freetype-*')
modules=$(dirname "$(realpath "$0")")
build_cmake freetype-modules "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  "-DCMAKE_C_FLAGS=-I$modules -include $modules/ft_modules_config.h"

googletest=$(fetch googletest 'googletest-*')
build_cmake googletest "$googletest" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON

# SDL2 only as a drawing library: its software renderer on a surface in memory, and SDL2_ttf's
# text. No audio, input or window of SDL's runs in the browser (the page is our own platform).
sdl=$(fetch libsdl2 'libsdl2-2*')
build_cmake sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_THREADS=OFF -DSDL_OPENGL=OFF \
  -DSDL_OPENGLES=OFF

ttf=$(fetch libsdl2-ttf 'libsdl2-ttf-*')
build_cmake sdl2_ttf "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# nlohmann-json is header-only: the one folder of it, without the rest of /usr/include.
if [ ! -d "$prefix/include/nlohmann" ] && [ -d /usr/include/nlohmann ]; then
  cp -r /usr/include/nlohmann "$prefix/include/"
fi
