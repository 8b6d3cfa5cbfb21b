# What `cmake --install` puts where, and the Debian package CPack makes from the same rules.
#   bin/                          meridan, meridan-cli (installed by cli/ and editor/)
#   share/meridan/                everything of data/ but the catalogue, which is compiled in
#   share/applications/           the desktop entry (editor builds only)
#   share/mime/packages/          the .mes, .cal and .coo file types
#   share/icons/hicolor/          the program icon, scalable and in pixel sizes
#   share/doc/meridan/            copyright and changelog.Debian.gz, as Debian's policy asks
#   share/man/man1/               the manual pages of both programs
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${MERIDAN_INSTALL_DATADIR}
        PATTERN catalogue EXCLUDE)

if(MERIDAN_EDITOR)
  set(packaging ${CMAKE_SOURCE_DIR}/packaging)
  install(FILES ${packaging}/meridan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/meridan-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME meridan.xml)
  install(FILES ${packaging}/icons/meridan.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${packaging}/icons/meridan-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME meridan.png)
  endforeach()
endif()

# The package's documents. The changelog names the version, the maintainer and the time of
# configuring (SOURCE_DATE_EPOCH when set) and is compressed as Debian wants it: gzip -9, and
# -n for no file name or time stamp in the gzip header.
# The maintainer comes from the option, else from the environment (MERIDAN_PACKAGE_CONTACT),
# else a placeholder of a valid address form.
if(DEFINED ENV{MERIDAN_PACKAGE_CONTACT} AND NOT "$ENV{MERIDAN_PACKAGE_CONTACT}" STREQUAL "")
  set(contact_default "$ENV{MERIDAN_PACKAGE_CONTACT}")
else()
  set(contact_default "Meridan developers <maintainers@meridan.example.org>")
endif()
set(MERIDAN_PACKAGE_CONTACT "${contact_default}" CACHE STRING
    "Maintainer of the Debian package (name <e-mail>)")
# A Debian revision: the package is not a native Debian one, so its changelog is
# changelog.Debian.gz.
set(MERIDAN_DEBIAN_RELEASE 1)
set(MERIDAN_DEBIAN_VERSION ${PROJECT_VERSION}-${MERIDAN_DEBIAN_RELEASE})
string(TIMESTAMP MERIDAN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(doc_dir ${CMAKE_BINARY_DIR}/packaging/doc)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${doc_dir}/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${doc_dir}/changelog.Debian RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${doc_dir}/changelog.Debian")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${doc_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/meridan)

# The manual pages, compressed the same way (a changed page configures again). The command
# line's page gets its command reference from the built program (cmake/manpage.cmake).
set(man_dir ${CMAKE_BINARY_DIR}/packaging/man)
add_custom_command(
  OUTPUT ${man_dir}/meridan-cli.1 ${man_dir}/meridan-cli.1.gz
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:meridan-cli> -DPAGE=${CMAKE_SOURCE_DIR}/packaging/meridan-cli.1
          -DOUT=${man_dir}/meridan-cli.1 -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  DEPENDS meridan-cli ${CMAKE_SOURCE_DIR}/packaging/meridan-cli.1 ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  COMMENT "Manual page meridan-cli(1)")
add_custom_target(meridan_manpage ALL DEPENDS ${man_dir}/meridan-cli.1.gz)
install(FILES ${man_dir}/meridan-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(man_pages)
if(MERIDAN_EDITOR)
  list(APPEND man_pages meridan.1)
endif()
foreach(page ${man_pages})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page} ${man_dir}/${page} COPYONLY)
  execute_process(COMMAND gzip -9nf ${man_dir}/${page} RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${man_dir}/${page}")
  endif()
  install(FILES ${man_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# cpack -G DEB in a Release build folder gives meridan_<version>-<release>_<arch>.deb (scripts/package.sh).
# The desktop, MIME and icon caches are refreshed by the triggers of Debian's
# desktop-file-utils, shared-mime-info and hicolor-icon-theme: no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meridan)
set(CPACK_PACKAGE_VENDOR Meridan)
set(CPACK_PACKAGE_CONTACT "${MERIDAN_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MERIDAN_DEBIAN_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "survey computations and drawings for land surveyors")
set(CPACK_PACKAGE_DESCRIPTION
    "Meridan turns the raw files of total stations and GPS receivers into checked
coordinates and layered DXF drawings: import, a grid editor for the
observations, conversion, control networks, benchmarks and detail points.
It comes as the desktop editor meridan and the command line meridan-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link (Qt 6, libstdc++, libc) as dpkg-shlibdeps finds them;
# Qt's X11 platform plugin comes with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open opens a drawing in the desktop's CAD program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
