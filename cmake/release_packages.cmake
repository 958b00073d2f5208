# What the release packages hold, as install rules of a release build tree
# (PONDEL_RELEASE, see release_build.cmake), and the Debian package that CPack
# makes from them. scripts/release.sh makes the packages:
#   Windows (cross build): pondel-<version>-win32.zip, the folder of the
#   install rules (the programs, README.txt, LICENSE.txt, the example);
#   native: pondel_<version>_<arch>.deb (CPack) and
#   pondel-<version>-linux-<cpu>.tar.gz, the same files under /usr and under
#   the tarball's folder.
# Every file is installed with fixed modes and its text made here, so the
# packages hold the same bytes whatever the umask; CPack gives the Debian
# package's entries the time of SOURCE_DATE_EPOCH (scripts/release.sh sets it
# to the commit's time), sorts them, and strips the programs.
set(PONDEL_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(PONDEL_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(PONDEL_MAINTAINER "the Pondel developers <pondel@example.org>")
# The day of the release: the commit's, through SOURCE_DATE_EPOCH.
string(TIMESTAMP PONDEL_RELEASE_DATE "%Y-%m-%d" UTC)

if(WIN32)
  install(TARGETS pondel pondel-check pondel-utf8 pondel-check-utf8 RUNTIME DESTINATION .)

  # A text for Windows: source filled in, every line ended by CRLF (the lines
  # of the values put in too), so that every editor shows its lines.
  function(pondel_windows_text source target)
    configure_file(${source} ${target}.lf @ONLY)
    file(READ ${target}.lf text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${target} "${text}")
  endfunction()
  pondel_windows_text(${PONDEL_PACKAGING}/win32/README.txt.in ${PONDEL_PACKAGING_OUT}/README.txt)
  pondel_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${PONDEL_PACKAGING_OUT}/LICENSE.txt)
  pondel_windows_text(${PROJECT_SOURCE_DIR}/examples/pondel-windows.ini
    ${PONDEL_PACKAGING_OUT}/pondel-example.ini)
  install(FILES ${PONDEL_PACKAGING_OUT}/README.txt ${PONDEL_PACKAGING_OUT}/LICENSE.txt
    ${PONDEL_PACKAGING_OUT}/pondel-example.ini DESTINATION .)
else()
  include(GNUInstallDirs)
  install(TARGETS pondel pondel-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The manual pages and the changelog go compressed as Debian wants them:
  # gzip -9 without the name and time of the file (-n).
  configure_file(${PONDEL_PACKAGING}/posix/pondel.1.in ${PONDEL_PACKAGING_OUT}/pondel.1 @ONLY)
  configure_file(${PONDEL_PACKAGING}/posix/pondel-check.1.in ${PONDEL_PACKAGING_OUT}/pondel-check.1
    @ONLY)
  string(TIMESTAMP PONDEL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${PONDEL_PACKAGING}/posix/changelog.in ${PONDEL_PACKAGING_OUT}/changelog @ONLY)
  set(compressed)
  # The users' guide is the package's README.
  configure_file(${PROJECT_SOURCE_DIR}/docs/guide.md ${PONDEL_PACKAGING_OUT}/README.md COPYONLY)
  foreach(text pondel.1 pondel-check.1 changelog README.md)
    add_custom_command(OUTPUT ${PONDEL_PACKAGING_OUT}/${text}.gz
      COMMAND gzip -9 -n -k -f ${PONDEL_PACKAGING_OUT}/${text}
      DEPENDS ${PONDEL_PACKAGING_OUT}/${text} VERBATIM)
    list(APPEND compressed ${PONDEL_PACKAGING_OUT}/${text}.gz)
  endforeach()
  add_custom_target(pondel_compressed_texts ALL DEPENDS ${compressed})

  # The Debian copyright file holds the license of LICENSE, in its format:
  # every line indented by one space, an empty line written as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(FIND "${license}" "Permission" start)
  string(SUBSTRING "${license}" ${start} -1 license)
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " license "${license}")
  set(PONDEL_LICENSE_TEXT " ${license}")
  configure_file(${PONDEL_PACKAGING}/posix/copyright.in ${PONDEL_PACKAGING_OUT}/copyright @ONLY)

  set(docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/pondel)
  install(FILES ${PONDEL_PACKAGING_OUT}/pondel.1.gz ${PONDEL_PACKAGING_OUT}/pondel-check.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PONDEL_PACKAGING}/posix/pondel.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  # The icon in the desktops' theme, drawn by make_icon.py --theme. The .deb
  # needs no scripts for the menus and the icon cache: the packages that keep
  # them (desktop-file-utils, the icon themes) are told by dpkg triggers on
  # these folders.
  install(DIRECTORY ${PONDEL_PACKAGING}/posix/icons/
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
  install(FILES ${PONDEL_PACKAGING_OUT}/copyright ${PONDEL_PACKAGING_OUT}/changelog.gz
    ${PONDEL_PACKAGING_OUT}/README.md.gz DESTINATION ${docs})
  install(FILES ${PROJECT_SOURCE_DIR}/examples/pondel-desktop.ini DESTINATION ${docs}/examples)

  # Send to Pondel from the file managers' context menus: each file where its
  # file manager looks below a data folder (/usr/share; ~/.local/share, where
  # the tarball's share/ may be copied).
  set(file_managers ${PONDEL_PACKAGING}/posix/file-managers)
  install(FILES ${file_managers}/thunar-sendto.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/Thunar/sendto RENAME pondel.desktop)
  install(FILES ${file_managers}/nautilus_send_to_pondel.py
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/nautilus-python/extensions)
  install(FILES ${file_managers}/nemo.nemo_action
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/nemo/actions RENAME pondel.nemo_action)
  # Dolphin uses a service menu that a user owns only when it is executable:
  # the tarball's, copied into ~/.local/share, is. The package's belongs to
  # root, which is enough, and is a plain file (debian_modes.cmake).
  install(FILES ${file_managers}/dolphin-servicemenu.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/kio/servicemenus RENAME pondel.desktop
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
      WORLD_EXECUTE)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_modes.cmake)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME pondel)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PONDEL_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The desktop's windows for the messages (GTK 3, loaded when one is
  # shown) and the menu item of GNOME Files (nautilus-python): Pondel works
  # without them, at a terminal.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgtk-3-0, python3-nautilus")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS xdg-utils)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "small file launcher: starts the program set up for each kind of file")
  set(CPACK_PACKAGE_DESCRIPTION "Pondel is started with files, from a file manager's Open With or typed,
and starts for each kind of file the program set up for that kind in its
settings file: the first pattern whose wildcard masks match a file's name
takes the file, and its command template gets the file where $P stands.
Thunar, GNOME Files, Nemo and Dolphin offer "Send to Pondel" for a selection.
pondel-check explains what Pondel would start for some files, and finds the
faults of a settings file.")
  include(CPack)
endif()
