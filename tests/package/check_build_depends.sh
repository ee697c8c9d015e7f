#!/bin/bash
# Checks that scripts/install-deps installs every package that debian/control asks for to
# build the package, and the tools that make and check it (debhelper, dpkg-buildpackage,
# blhc, lintian, and autopkgtest with devscripts and diffoscope for make test-install and
# make test-reproducible).
#
# usage: check_build_depends.sh SOURCE_DIR
set -euo pipefail
src="$1"

listed=$("$src/scripts/install-deps" --list)
needed=$(perl -MDpkg::Control::Info -MDpkg::Deps -e '
    my $source = Dpkg::Control::Info->new($ARGV[0])->get_source();
    my $deps = deps_parse($source->{"Build-Depends"}, build_dep => 1, reduce_restrictions => 0)
        or die "debian/control: the Build-Depends cannot be read\n";
    deps_iterate($deps, sub { print $_[0]->{package}, "\n"; 1 });
' "$src/debian/control")
[ -n "$needed" ] || { echo "FAIL: debian/control names no Build-Depends" >&2; exit 1; }

missing=""
# debhelper-compat is a virtual package that debhelper provides.
for p in $(sed "s/^debhelper-compat$/debhelper/" <<<"$needed") dpkg-dev lintian blhc autopkgtest \
    devscripts diffoscope-minimal; do
    grep -qx -- "$p" <<<"$listed" || missing="$missing $p"
done
[ -z "$missing" ] || { echo "FAIL: scripts/install-deps does not install:$missing" >&2; exit 1; }
echo "PASS: $(wc -l <<<"$needed") build dependencies, all installed by scripts/install-deps"
