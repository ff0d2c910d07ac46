# `cmake --install` lays the game out as a Linux desktop expects; `cpack -G DEB` in the build tree
# packs the same layout as a Debian package (./dev package).
set(BOSS_ARENA_SUMMARY "Smash a ragdoll boss with a bar full of weapons")
# No public home is known yet: the AppStream data's links and screenshots point here.
set(BOSS_ARENA_HOMEPAGE "https://boss-arena.example" CACHE STRING
    "Where the game's home page is served; its docs/ folder holds the screenshots")
set(BOSS_ARENA_MAINTAINER "The Boss Arena developers <developers@boss-arena.example>" CACHE STRING
    "Maintainer of the Debian package")

set(files ${CMAKE_INSTALL_DATADIR}/boss-arena)
set(docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/boss-arena)
set(staged ${CMAKE_BINARY_DIR}/install)

install(TARGETS boss-arena RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/data/ DESTINATION ${files}/data)
install(DIRECTORY ${BOSS_ARENA_BUILD_FILES}/sounds/ DESTINATION ${files}/sounds FILES_MATCHING PATTERN "*.wav")
install(DIRECTORY ${BOSS_ARENA_BUILD_FILES}/pictures/ DESTINATION ${files}/pictures FILES_MATCHING PATTERN "*.rgba")
install(DIRECTORY ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})

configure_file(cmake/install/app.desktop.in ${staged}/${BOSS_ARENA_APP_ID}.desktop @ONLY)
configure_file(cmake/install/app.metainfo.xml.in ${staged}/${BOSS_ARENA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${staged}/${BOSS_ARENA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${staged}/${BOSS_ARENA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian keeps manual pages and changelogs compressed, with no name or time in the gzip header so
# that the same sources give the same package.
configure_file(docs/boss-arena.6.in ${staged}/boss-arena.6 @ONLY)
execute_process(COMMAND date -u -R -d ${BOSS_ARENA_RELEASE_DATE} OUTPUT_VARIABLE BOSS_ARENA_RELEASE_TIME
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(cmake/install/changelog.in ${staged}/changelog @ONLY)
add_custom_command(
  OUTPUT ${staged}/boss-arena.6.gz ${staged}/changelog.gz
  COMMAND gzip -9nkf ${staged}/boss-arena.6 ${staged}/changelog
  DEPENDS ${staged}/boss-arena.6 ${staged}/changelog)
add_custom_target(install_pages ALL DEPENDS ${staged}/boss-arena.6.gz ${staged}/changelog.gz)
install(FILES ${staged}/boss-arena.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${staged}/changelog.gz cmake/install/copyright DESTINATION ${docs})

set(CPACK_PACKAGE_NAME boss-arena)
set(CPACK_PACKAGE_VENDOR "The Boss Arena developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${BOSS_ARENA_SUMMARY})
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
     "A ragdoll boss stands in a small room and taunts you. Pick a weapon from the"
     "bar at the bottom and hold the mouse button or a finger above it: the weapon"
     "turns to the boss and fires while you hold on. Every hit throws the boss"
     "about, and its looks change with the hit points it has left.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BOSS_ARENA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BOSS_ARENA_HOMEPAGE})
# The dependencies are the packages of the libraries the game links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
