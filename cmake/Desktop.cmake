# Desktop integration and packaging.  An install puts the program's own
# tree (programs, theme, catalogs, option file) under
# <prefix>/${TARNLY_INSTALL_DIR}, where the program finds its files from
# its own location, with links to the two programs in <prefix>/bin, a
# desktop entry and the icon in every size of the hicolor theme.  CPack
# turns the same install into a Debian package.

# Relative links, so a moved tree keeps working.
set(TARNLY_LINK_DIR ${CMAKE_BINARY_DIR}/program-links)
file(MAKE_DIRECTORY ${TARNLY_LINK_DIR})
foreach(program tarnly tarnly-convert)
  file(CREATE_LINK ../${TARNLY_INSTALL_DIR}/bin/${program} ${TARNLY_LINK_DIR}/${program} SYMBOLIC)
endforeach()
install(FILES ${TARNLY_LINK_DIR}/tarnly ${TARNLY_LINK_DIR}/tarnly-convert DESTINATION bin)

# The entry names the installed program by its full path, known only when
# installing (cmake --install --prefix, or the package's prefix).
install(CODE "
  set(TARNLY_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/tarnly\")
  configure_file(${PROJECT_SOURCE_DIR}/data/corvane-tarnly.desktop.in
                 ${CMAKE_BINARY_DIR}/desktop/corvane-tarnly.desktop @ONLY)
  file(INSTALL ${CMAKE_BINARY_DIR}/desktop/corvane-tarnly.desktop
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")

# The program's mark in the sizes desktops ask for, rasterised like the theme.
set(TARNLY_ICON_SVG ${PROJECT_SOURCE_DIR}/theme/application/application.svg)
set(TARNLY_ICONS)
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/corvane-tarnly.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${icon} ${TARNLY_ICON_SVG}
    DEPENDS ${TARNLY_ICON_SVG}
    COMMENT "Rasterising the ${size} pixel icon"
    VERBATIM)
  list(APPEND TARNLY_ICONS ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${TARNLY_ICONS})
install(FILES ${TARNLY_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME corvane-tarnly.svg)

# Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane-tarnly)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn the pages of PDF files into image files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Turn the pages of PDF files into JPG, TIF, PNG, BMP or GIF images.
 Corvane Tarnly collects PDF files in a window, converts the chosen pages of
 each into a folder of images on worker threads, with progress and stop, and
 comes with tarnly-convert for the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvane <support@corvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.example/tarnly")
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, xdg-utils")
# Chinese and Japanese characters, and the toolkit's translated dialog buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, wx3.2-i18n")
include(CPack)
