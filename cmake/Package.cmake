# What a package adds to the installed program (AppStream metainfo, manual page, copyright and
# changelog) and the settings of CPack's DEB generator. script/package builds the package:
#   cpack --config <build>/CPackConfig.cmake -B build/package
# One version for everything: project(... VERSION ...) names the package, the program's own version
# and the manual page; the changelog's newest entry must carry it, and its entries are the
# metainfo's releases.

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(serolis_packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(serolis_packaging_build ${PROJECT_BINARY_DIR}/packaging)

# <release> elements, newest first, from the entries of a Debian changelog; fails when the newest
# entry is not the project's version.
function(serolis_changelog_releases changelog out)
  file(STRINGS ${changelog} lines ENCODING UTF-8 REGEX "^(serolis \\(| -- )")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(releases "")
  set(version "")
  set(newest "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^serolis \\(([^)]+)\\)")
      set(version "${CMAKE_MATCH_1}")
      if(NOT newest)
        set(newest "${version}")
      endif()
    elseif(line MATCHES "^ -- .+>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(day "${CMAKE_MATCH_1}")
      set(year "${CMAKE_MATCH_3}")
      list(FIND months "${CMAKE_MATCH_2}" month)
      if(month LESS 0 OR NOT version)
        message(FATAL_ERROR "${changelog}: cannot read the entry ending in '${line}'")
      endif()
      math(EXPR month "${month} + 1")
      foreach(field day month)
        string(LENGTH "${${field}}" length)
        if(length EQUAL 1)
          set(${field} "0${${field}}")
        endif()
      endforeach()
      string(APPEND releases "    <release version=\"${version}\" date=\"${year}-${month}-${day}\"/>\n")
      set(version "")
    endif()
  endforeach()
  if(NOT newest STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${changelog}: the newest entry is '${newest}', the project's version is "
                        "'${PROJECT_VERSION}'; add an entry for it")
  endif()
  string(STRIP "${releases}" releases)
  set(${out} "    ${releases}" PARENT_SCOPE)
endfunction()

serolis_changelog_releases(${serolis_packaging_source}/changelog SEROLIS_METAINFO_RELEASES)
# The metainfo's name is its component's, in reverse-DNS form; its launchable is serolis.desktop.
set(serolis_metainfo org.example.serolis.metainfo.xml)
configure_file(${serolis_packaging_source}/${serolis_metainfo}.in ${serolis_packaging_build}/${serolis_metainfo} @ONLY)
configure_file(${serolis_packaging_source}/serolis.1 ${serolis_packaging_build}/serolis.1 @ONLY)

# Debian wants the changelog and manual pages compressed at the highest level, without a time stamp.
add_custom_command(
  OUTPUT ${serolis_packaging_build}/changelog.gz ${serolis_packaging_build}/serolis.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${serolis_packaging_source}/changelog ${serolis_packaging_build}/changelog
  COMMAND gzip -9nf ${serolis_packaging_build}/changelog
  COMMAND ${CMAKE_COMMAND} -E copy ${serolis_packaging_build}/serolis.1 ${serolis_packaging_build}/serolis.1.copy
  COMMAND gzip -9nf ${serolis_packaging_build}/serolis.1.copy
  COMMAND ${CMAKE_COMMAND} -E rename ${serolis_packaging_build}/serolis.1.copy.gz ${serolis_packaging_build}/serolis.1.gz
  DEPENDS ${serolis_packaging_source}/changelog ${serolis_packaging_build}/serolis.1
  COMMENT "Compressing the changelog and the manual page"
  VERBATIM)
add_custom_target(packaging_files ALL
                  DEPENDS ${serolis_packaging_build}/changelog.gz ${serolis_packaging_build}/serolis.1.gz)

install(FILES ${serolis_packaging_build}/${serolis_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${serolis_packaging_build}/serolis.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${serolis_packaging_source}/copyright ${serolis_packaging_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package. Its dependencies are the libraries dpkg-shlibdeps finds in the program (among them
# Qt's print support, libqt6printsupport6, which also holds the plugin through which the print
# dialog finds the CUPS printers), plus what it loads or starts without linking to it: Qt's
# platform plugins for X11 and Wayland, Qt's French catalogue, the stand-in fonts of the window,
# GIO (libglib2.0-0, loaded for the ideas file) and the desktop's opener. A printer on paper
# needs a CUPS server, on the machine or on the network; without one the print dialog still
# prints to a PDF file, so the server is only suggested.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME serolis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Serolis developers <serolis@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aid for reading the results of a maternal serum triple test")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Serolis is a French-language aid for reading the results of a\n"
       "second-trimester maternal serum triple test (Triplo-Test). The clinician\n"
       "enters the risk denominator N and the markers AFP, beta-hCG and\n"
       "unconjugated estriol in multiples of the median; values outside their\n"
       "normal range are shown in colour, and a fixed table of rules fills four\n"
       "result panels with a finding and a recommended course of action.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, qt6-translations-l10n, fonts-liberation, libglib2.0-0, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
