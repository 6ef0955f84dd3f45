# Desktop integration and packaging.  An install puts the program's own
# tree (programs, service library, theme, catalogs, option file) under
# <prefix>/${TARNLY_INSTALL_DIR}, where the program finds its files from
# its own location, with links to the two programs in <prefix>/bin, a
# desktop entry, a software-centre entry (AppStream metainfo), the icon in
# every size of the hicolor theme, the manual pages and the converter's
# bash completion.  CPack turns the same install into a Debian package.

set(TARNLY_APP_ID example.corvane.tarnly)
set(TARNLY_HOMEPAGE "https://corvane.example/tarnly")
set(DESKTOP_BUILD_DIR ${CMAKE_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${DESKTOP_BUILD_DIR})

# Relative links, so a moved tree keeps working.
set(TARNLY_LINK_DIR ${CMAKE_BINARY_DIR}/program-links)
file(MAKE_DIRECTORY ${TARNLY_LINK_DIR})
foreach(program tarnly tarnly-convert)
  file(CREATE_LINK ../${TARNLY_INSTALL_DIR}/bin/${program} ${TARNLY_LINK_DIR}/${program} SYMBOLIC)
endforeach()
install(FILES ${TARNLY_LINK_DIR}/tarnly ${TARNLY_LINK_DIR}/tarnly-convert DESTINATION bin)

# The desktop entry and the software-centre entry carry their texts in
# every language of po/LINGUAS, merged from the catalogs by msgfmt (the
# rules for the metainfo come with Debian's appstream package).
set(DESKTOP_TRANSLATED ${DESKTOP_BUILD_DIR}/corvane-tarnly.desktop.in)
add_custom_command(
  OUTPUT ${DESKTOP_TRANSLATED}
  COMMAND ${MSGFMT} --desktop --template=${PROJECT_SOURCE_DIR}/data/corvane-tarnly.desktop.in
          -d ${PROJECT_SOURCE_DIR}/po -o ${DESKTOP_TRANSLATED}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/corvane-tarnly.desktop.in ${LANGUAGE_PO_FILES} ${PROJECT_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the desktop entry"
  VERBATIM)
set(METAINFO_TEMPLATE ${DESKTOP_BUILD_DIR}/${TARNLY_APP_ID}.metainfo.xml.in)
set(TARNLY_METAINFO ${DESKTOP_BUILD_DIR}/${TARNLY_APP_ID}.metainfo.xml)
configure_file(data/corvane-tarnly.metainfo.xml.in ${METAINFO_TEMPLATE} @ONLY)
add_custom_command(
  OUTPUT ${TARNLY_METAINFO}
  COMMAND ${MSGFMT} --xml --template=${METAINFO_TEMPLATE} -d ${PROJECT_SOURCE_DIR}/po -o ${TARNLY_METAINFO}
  DEPENDS ${METAINFO_TEMPLATE} ${LANGUAGE_PO_FILES} ${PROJECT_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the software-centre entry"
  VERBATIM)
add_custom_target(desktop_entries ALL DEPENDS ${DESKTOP_TRANSLATED} ${TARNLY_METAINFO})
install(FILES ${TARNLY_METAINFO} DESTINATION share/metainfo)

# The entry names the installed program by its full path, known only when
# installing (cmake --install --prefix, or the package's prefix).
install(CODE "
  set(TARNLY_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/tarnly\")
  configure_file(${DESKTOP_TRANSLATED} ${DESKTOP_BUILD_DIR}/corvane-tarnly.desktop @ONLY)
  file(INSTALL ${DESKTOP_BUILD_DIR}/corvane-tarnly.desktop
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")

# Manual pages, compressed as Debian keeps them.
set(TARNLY_MAN_PAGES)
foreach(page tarnly tarnly-convert)
  set(man_page ${CMAKE_BINARY_DIR}/man/${page}.1)
  configure_file(data/man/${page}.1.in ${man_page} @ONLY)
  add_custom_command(
    OUTPUT ${man_page}.gz
    COMMAND gzip -9 -n -k -f ${man_page}
    DEPENDS ${man_page}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND TARNLY_MAN_PAGES ${man_page}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${TARNLY_MAN_PAGES})
install(FILES ${TARNLY_MAN_PAGES} DESTINATION share/man/man1)

# Completion of the converter's options, their values and PDF files in bash
# (loaded on demand by Debian's bash-completion).
install(FILES data/completion/tarnly-convert DESTINATION share/bash-completion/completions)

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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARNLY_HOMEPAGE})
# As dpkg-deb compresses by default: 23 MB where gzip makes 30 MB of it
# (MuPDF's fonts pack much smaller so), on every core.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, xdg-utils")
# Chinese and Japanese characters, and the toolkit's translated dialog buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, wx3.2-i18n")
include(CPack)
