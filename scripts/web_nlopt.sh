#!/usr/bin/env bash
# Builds NLopt for the browser build from Debian's source package (Debian's patches applied),
# as a static library of its C algorithms (those "Субплекс" runs among them) without language
# bindings, and prints the folder it is installed in:
#   bash scripts/web_nlopt.sh
# The build is kept per source version and emscripten version in VORELIN_WEB_CACHE (default
# ~/.cache/vorelin-web), so every build folder and every later run on the machine reuses it.
set -euo pipefail
cache=${VORELIN_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:?}/.cache}/vorelin-web}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The source of the NLopt the native build links, where apt still has it.
package=nlopt
installed=$(dpkg-query -W -f='${source:Version}' libnlopt0 2>/dev/null || true)
if [ -n "$installed" ] && apt-get source --print-uris "nlopt=$installed" >/dev/null 2>&1; then
  package=nlopt=$installed
fi
version=$(apt-get source --print-uris "$package" 2>/dev/null |
          sed -n "s/^'[^']*' nlopt_\([^ ]*\)\.dsc .*/\1/p")
if [ -z "$version" ]; then
  echo "web_nlopt.sh: apt knows no source package nlopt; scripts/setup.sh adds Debian's source lines" >&2
  exit 1
fi
prefix=$cache/nlopt-$version-emscripten-$(emcc -dumpversion)
if [ ! -f "$prefix/lib/libnlopt.a" ]; then
  echo "web_nlopt.sh: building NLopt $version for the browser into $prefix" >&2
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  log=$work/log
  # Quiet unless a step fails; then its output is shown.
  quietly() { "$@" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }; }
  (cd "$work" && quietly apt-get source -q "$package")
  source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'nlopt-*')
  quietly emcmake cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$work/install" -DBUILD_SHARED_LIBS=OFF -DNLOPT_CXX=OFF \
    -DNLOPT_PYTHON=OFF -DNLOPT_OCTAVE=OFF -DNLOPT_MATLAB=OFF -DNLOPT_GUILE=OFF -DNLOPT_SWIG=OFF \
    -DNLOPT_FORTRAN=OFF -DNLOPT_TESTS=OFF
  quietly cmake --build "$work/build" -j "$(nproc)"
  quietly cmake --install "$work/build"
  # Another run may have finished the same build meanwhile: then its copy stays.
  mv -T "$work/install" "$prefix" 2>/dev/null || true
fi
echo "$prefix"
