# What `cmake --install` puts where, and the Debian package built from it
# (`cpack` in the build folder). zimmerriss-signieren stays out: it is for
# whoever makes releases.

include(GNUInstallDirs)

install(TARGETS zimmerriss aufmass RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zimmerriss-update zimmerriss-bluetooth LIBRARY DESTINATION ${ZR_MODUL_ZIEL})

set(ZR_SHARE ${CMAKE_CURRENT_SOURCE_DIR}/share)
install(FILES ${ZR_SHARE}/zimmerriss.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZR_SHARE}/zimmerriss-skizze.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ZR_SHARE}/icons/zimmerriss.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(groesse 48 128 256)
    install(FILES ${ZR_SHARE}/icons/zimmerriss-${groesse}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${groesse}x${groesse}/apps
        RENAME zimmerriss.png)
endforeach()

# AppStream wants screenshots as web addresses: where docs/ is published.
set(ZR_BILDER_URL "https://zimmerriss.invalid/docs" CACHE STRING
    "Web address of the docs/ folder, for the screenshots in the AppStream metainfo")
configure_file(${ZR_SHARE}/zimmerriss.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/share/de.zimmerriss.Zimmerriss.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/de.zimmerriss.Zimmerriss.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${ZR_SHARE}/aufmass.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME aufmass)

# Man pages go compressed where gzip is at hand, as Debian keeps them.
find_program(ZR_GZIP gzip)
foreach(seite aufmass.1 zimmerriss.1)
    if(ZR_GZIP)
        set(gepackt ${CMAKE_CURRENT_BINARY_DIR}/share/${seite}.gz)
        add_custom_command(OUTPUT ${gepackt}
            COMMAND ${ZR_GZIP} -9 -n -c ${ZR_SHARE}/man/${seite} > ${gepackt}
            DEPENDS ${ZR_SHARE}/man/${seite} VERBATIM)
        list(APPEND ZR_MAN_SEITEN ${gepackt})
    else()
        list(APPEND ZR_MAN_SEITEN ${ZR_SHARE}/man/${seite})
    endif()
endforeach()
add_custom_target(zr_man_seiten ALL DEPENDS ${ZR_MAN_SEITEN})
install(FILES ${ZR_MAN_SEITEN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in Debian's machine-readable form, which points to the GPL text
# every Debian system has, and the changelog, compressed as Debian keeps it.
# The folder is named by the package, not by CMAKE_INSTALL_DOCDIR (which takes
# the project's capitalised name).
set(ZR_DOC_ORDNER ${CMAKE_INSTALL_DATADIR}/doc/zimmerriss)
install(FILES ${ZR_SHARE}/copyright DESTINATION ${ZR_DOC_ORDNER})
if(ZR_GZIP)
    set(gepackt ${CMAKE_CURRENT_BINARY_DIR}/share/changelog.gz)
    add_custom_command(OUTPUT ${gepackt}
        COMMAND ${ZR_GZIP} -9 -n -c ${ZR_SHARE}/changelog > ${gepackt}
        DEPENDS ${ZR_SHARE}/changelog VERBATIM)
    add_custom_target(zr_changelog ALL DEPENDS ${gepackt})
    install(FILES ${gepackt} DESTINATION ${ZR_DOC_ORDNER})
else()
    install(FILES ${ZR_SHARE}/changelog DESTINATION ${ZR_DOC_ORDNER})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zimmerriss)
set(CPACK_PACKAGE_VENDOR "Zimmerriss-Team")
set(CPACK_PACKAGE_CONTACT "Zimmerriss-Team <team@zimmerriss.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Aufmaß von Räumen am Touchscreen")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zimmerriss ist ein Programm für das Aufmaß von Räumen am Touchscreen:\n"
    "Grundriss skizzieren, gemessene Wandlängen auf dem großen Ziffernblock\n"
    "eingeben, Fenster und Türen setzen und Wand-, Fenster- und Türflächen mit\n"
    "ihrer Herleitung im Aufmaßbaum ablesen. Dazu das Kommandozeilenwerkzeug\n"
    "aufmass, das Zazoren (.skz) ohne Oberfläche auswertet.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Control files 0644 as dpkg-deb makes them; lintian checks them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Laser meters go through the BlueZ daemon; without it the program runs on
# and the meter dialog says no adapter was found.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n, bluez")
include(CPack)
