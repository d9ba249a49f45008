# Install layout and the Debian package. `cmake --install build [--prefix DIR]` lays out
#   bin/classday, bin/classday-kit-server
#   share/classday/resources/            the game's resources (found beside bin/ by app/ResourceLocation)
#   share/classday/kit-server-demo-data/ the stand-in server's demo data folder, media included
#   share/applications/, share/metainfo/, share/icons/hicolor/<N>x<N>/apps/
#   share/man/man6/classday.6, share/man/man1/classday-kit-server.1, share/doc/classday/
# and `cmake --build build --target package` makes build/classday_<version>_<arch>.deb from the same rules.
set(CLASSDAY_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(CLASSDAY_PACKAGING_BUILD_DIR "${CMAKE_BINARY_DIR}/packaging")

if(TARGET classday)
  install(TARGETS classday RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
if(TARGET classday-kit-server)
  install(TARGETS classday-kit-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(DIRECTORY "${CLASSDAY_DEMO_DATA_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/classday/kit-server-demo-data"
          PATTERN ".demo-media-*" EXCLUDE)
endif()
install(DIRECTORY "${CMAKE_SOURCE_DIR}/resources/" DESTINATION "${CMAKE_INSTALL_DATADIR}/classday/resources")
# What the build makes for the resources (the game's sounds) joins them in the one installed folder.
install(DIRECTORY "${CLASSDAY_GENERATED_RESOURCE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/classday/resources")

# Icons are drawn by the build, like the demo media.
find_program(CLASSDAY_CONVERT_TOOL convert)
if(CLASSDAY_CONVERT_TOOL)
  set(icons_stamp "${CLASSDAY_PACKAGING_BUILD_DIR}/icons.stamp")
  add_custom_command(
    OUTPUT "${icons_stamp}"
    COMMAND "${CLASSDAY_PACKAGING_DIR}/make-icons" "${CLASSDAY_PACKAGING_BUILD_DIR}" "${CLASSDAY_APP_ID}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${icons_stamp}"
    DEPENDS "${CLASSDAY_PACKAGING_DIR}/make-icons"
    COMMENT "Drawing the application icons"
    VERBATIM)
  add_custom_target(classday_icons ALL DEPENDS "${icons_stamp}")
  install(DIRECTORY "${CLASSDAY_PACKAGING_BUILD_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
else()
  message(STATUS "convert not found: no application icons are installed")
endif()

configure_file("${CLASSDAY_PACKAGING_DIR}/${CLASSDAY_APP_ID}.metainfo.xml.in"
               "${CLASSDAY_PACKAGING_BUILD_DIR}/${CLASSDAY_APP_ID}.metainfo.xml" @ONLY)
configure_file("${CLASSDAY_PACKAGING_DIR}/classday.6" "${CLASSDAY_PACKAGING_BUILD_DIR}/classday.6" @ONLY)
configure_file("${CLASSDAY_PACKAGING_DIR}/classday-kit-server.1" "${CLASSDAY_PACKAGING_BUILD_DIR}/classday-kit-server.1" @ONLY)
install(FILES "${CLASSDAY_PACKAGING_DIR}/${CLASSDAY_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CLASSDAY_PACKAGING_BUILD_DIR}/${CLASSDAY_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CLASSDAY_PACKAGING_BUILD_DIR}/classday.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CLASSDAY_PACKAGING_BUILD_DIR}/classday-kit-server.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CLASSDAY_PACKAGING_DIR}/copyright" "${CMAKE_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/classday")
# The notices of the libraries compiled into the programs; the shared ones come with their own packages.
foreach(package libstb-dev libimgui-dev libcli11-dev nlohmann-json3-dev libglm-dev)
  if(EXISTS "/usr/share/doc/${package}/copyright")
    install(FILES "/usr/share/doc/${package}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/classday/third-party"
            RENAME "${package}.copyright")
  endif()
endforeach()

# The Debian package: its shared-library dependencies are read from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "classday")
set(CPACK_PACKAGE_VENDOR "Pellgrove")
set(CPACK_PACKAGE_CONTACT "Pellgrove <games@pellgrove.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "School day game seen from the teacher's desk")
set(CPACK_PACKAGE_DESCRIPTION "Classday is a 3D school day game: choose a classroom, hand out the day's task,\nwipe the board and earn the day's pay. Includes classday-kit-server, a local stand-in\nfor the game's kit server used to rehearse ad set-ups.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them: the Mesa drivers behind
# libglvnd, the fonts the game draws its text with, and the libraries opened with dlopen (SDL2, libcurl and
# FFmpeg, whose Debian packages are named after the sonames the game opens).
set(classday_dlopened "libsdl2-2.0-0, libcurl4")
foreach(av IN ITEMS avformat avcodec swscale avutil)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_lib${av}_VERSION}")
  string(APPEND classday_dlopened ", lib${av}${major}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1, fonts-dejavu-core, ${classday_dlopened}")
include(CPack)
