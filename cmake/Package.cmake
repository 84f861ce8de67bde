# SPDX-License-Identifier: Apache-2.0
# The Debian package, built by `cpack -G DEB` (scripts/package.sh). It holds
# what cmake/Install.cmake puts down, under /usr.
set(CPACK_PACKAGE_NAME zelta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelta developers")
set(CPACK_PACKAGE_CONTACT "Zelta developers <zelta@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FBD editor, simulators and compiler for industrial controllers")
set(CPACK_PACKAGE_DESCRIPTION
  "Zelta draws function block diagrams (IEC 61131-3 FBD) of controller\n\
algorithms, runs them in simulator plug-ins, compiles them into C++ headers\n\
and sends them to a controller; bxewin writes algorithms as boolean equations.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link (Qt 6, the C++ run-time) come from
# dpkg-shlibdeps; what they start or draw with is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, xterm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
