# Installing lays the program out as a Debian system keeps it (cmake --install; scripts/package
# builds a Debian package of the same with CPack): the program and pharmacy-db in bin, the report
# definitions in share/pharmacy-dispensing, a desktop entry, the icon, the manual pages and the
# package's own documents, and the lock watch of the server's machine with its service and its
# settings in /etc/default. The program finds its report definitions at
# ../share/pharmacy-dispensing/reports from its own folder (SlipPrinting.cpp), so the two folders
# are fixed here, whatever the prefix.

set(PHARMACY_PACKAGE pharmacy-dispensing)
set(PHARMACY_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The version is that of the latest entry of the package's changelog.
file(STRINGS ${PHARMACY_PACKAGING_DIR}/changelog PHARMACY_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX MATCH "\\(([^)]+)\\)" PHARMACY_CHANGELOG_VERSION "${PHARMACY_CHANGELOG_TOP}")
set(PHARMACY_VERSION ${CMAKE_MATCH_1})

# Folders rwxr-xr-x, whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(PHARMACY_SHARE share/${PHARMACY_PACKAGE})
set(PHARMACY_DOC share/doc/${PHARMACY_PACKAGE})

install(TARGETS PharmacyDispensing pharmacy-db RUNTIME DESTINATION bin)
# A developer's build links its own libraries shared (cmake/BuildSpeed.cmake): they go beside.
if(PHARMACY_SHARED_LIBRARIES)
  install(TARGETS pharmacy suite hospitaladmin hospitaldb platform LIBRARY DESTINATION ${PHARMACY_LIBRARY_DIR})
endif()
install(DIRECTORY ${PHARMACY_REPORTS_DIR}/ DESTINATION ${PHARMACY_SHARE}/reports
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${PHARMACY_PACKAGING_DIR}/${PHARMACY_PACKAGE}.desktop
        DESTINATION share/applications)
install(FILES ${PHARMACY_PACKAGING_DIR}/icons/${PHARMACY_PACKAGE}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 128)
  install(FILES ${PHARMACY_PACKAGING_DIR}/icons/${PHARMACY_PACKAGE}-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${PHARMACY_PACKAGE}.png)
endforeach()
install(FILES ${PHARMACY_PACKAGING_DIR}/copyright DESTINATION ${PHARMACY_DOC})
# The lock watch of the database server's machine (docs/DATABASE.md), and its service.
install(PROGRAMS ${PHARMACY_PACKAGING_DIR}/pharmacy-lock-watch DESTINATION sbin)
install(FILES ${PHARMACY_PACKAGING_DIR}/pharmacy-lock-watch@.service
        DESTINATION lib/systemd/system)
# Its settings, the system's own (/etc, whatever the prefix), which the package keeps as a
# configuration file: an upgrade leaves the DBA's changes to it.
install(FILES ${PHARMACY_PACKAGING_DIR}/pharmacy-lock-watch.default
        DESTINATION /etc/default RENAME pharmacy-lock-watch)
file(WRITE ${PROJECT_BINARY_DIR}/deb-control/conffiles "/etc/default/pharmacy-lock-watch\n")

# Manual pages and the changelog go compressed, without a time stamp, as Debian keeps them.
foreach(page pharmacy-db.1 PharmacyDispensing.1 pharmacy-lock-watch.8)
  string(REGEX REPLACE ".*\\." "" section "${page}")
  set(PHARMACY_GZIP_FILES ${PHARMACY_GZIP_FILES}
      "${PHARMACY_PACKAGING_DIR}/man/${page}|share/man/man${section}/${page}.gz")
endforeach()
list(APPEND PHARMACY_GZIP_FILES "${PHARMACY_PACKAGING_DIR}/changelog|${PHARMACY_DOC}/changelog.gz")
foreach(entry ${PHARMACY_GZIP_FILES})
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  install(CODE "
    set(to \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${to}\")
    get_filename_component(folder \"\${to}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    message(STATUS \"Installing: \${to}\")
    execute_process(COMMAND gzip -9 -n -c \"${from}\" OUTPUT_FILE \"\${to}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot compress ${from}\")
    endif()
    file(CHMOD \"\${to}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
endforeach()

# The Debian package: what dpkg-shlibdeps finds the programs linked with (the runtime libraries,
# never a -dev package), and what they load at run time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PHARMACY_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PHARMACY_VERSION})
set(CPACK_PACKAGE_CONTACT "Pharmacy Dispensing developers <pharmacy-dispensing@hospital.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hospital pharmacy dispensing workstation")
# The summary is the description's first line; this, the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pharmacists see the drug requests of the nursing stations on a request
board, dispense and charge them, print charge slips and labels, and keep
the pharmacy's stock card current. The hospital's data lives in a data
folder on one machine or on a PostgreSQL server that many workstations
share; pharmacy-db makes, upgrades, backs up, restores and checks it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, qt6-speech-flite-plugin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/deb-control/conffiles)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
