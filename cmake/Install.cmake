# What `cmake --install` puts under the prefix: the program, and the files by
# which the desktop offers it (menu entry, "Open With" for photos, software
# centre, icon), each named by FILLORA_DESKTOP_ID.
include(GNUInstallDirs)

install(TARGETS fillora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(desktop_sources ${PROJECT_SOURCE_DIR}/resources/desktop)
set(desktop_files ${PROJECT_BINARY_DIR}/desktop)
configure_file(${desktop_sources}/fillora.desktop.in
    ${desktop_files}/${FILLORA_DESKTOP_ID}.desktop @ONLY)
set(FILLORA_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
configure_file(${desktop_sources}/fillora.metainfo.xml.in
    ${desktop_files}/${FILLORA_DESKTOP_ID}.metainfo.xml @ONLY)

install(FILES ${desktop_files}/${FILLORA_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_files}/${FILLORA_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${desktop_sources}/fillora.svg
    DESTINATION ${icon_theme}/scalable/apps RENAME ${FILLORA_DESKTOP_ID}.svg)
# The sizes panels, menus and file managers ask for; resources/make-images.sh
# renders them from the drawing.
set(FILLORA_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS FILLORA_ICON_SIZES)
    install(FILES ${desktop_sources}/icons/fillora-${size}.png
        DESTINATION ${icon_theme}/${size}x${size}/apps RENAME ${FILLORA_DESKTOP_ID}.png)
endforeach()
