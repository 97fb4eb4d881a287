# `cpack -G DEB` in the build folder makes fillora_<version>_<arch>.deb from
# the install rules. dpkg-shlibdeps finds the libraries the program links; the
# parts of Qt it loads only at run time are named by hand.
set(CPACK_PACKAGE_NAME fillora)
set(CPACK_PACKAGE_VENDOR Sumbrek)
set(CPACK_PACKAGE_CONTACT "Fillora developers <developers@fillora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo retoucher that removes unwanted objects")
# Control-file lines stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Paint over an unwanted object in a photo and Fillora fills the marked
region with content synthesised from the rest of the same photo. The region
is marked with a marker brush, lassos or a magic wand; a donor area and guide
lines steer the fill. Photos are read and written as JPEG, PNG, BMP and TIFF,
with their EXIF data where the format allows it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG plugins draw every icon, the image-format plugins read TIFF, and
# Qt's own catalogues translate its dialogs: all loaded at run time, so no
# library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5svg5, qt5-image-formats-plugins, qttranslations5-l10n")
# Without them the Chinese, Japanese and Korean texts show as empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)

include(CPack)
