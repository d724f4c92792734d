# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` installs,
# under /usr, with its run-time dependencies found by dpkg-shlibdeps from the programs' libraries.
set(CPACK_PACKAGE_NAME vorelin)
set(CPACK_PACKAGE_VENDOR "vorelin developers")
set(CPACK_PACKAGE_CONTACT "vorelin developers <vorelin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis of linear automatic-control systems")
set(CPACK_PACKAGE_DESCRIPTION
    "Block diagrams on a 10 x 10 grid reduced to one transfer function, with frequency and transient responses, root distribution, stability regions and tuning, on an emulated 640 x 350 16-colour screen; with a command-line tool and a headless runner for key scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/vorelin")
include(CPack)
