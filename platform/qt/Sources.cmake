# The Qt backend of the platform layer: the clipboard, through the toolkit that owns the
# display connection.
find_package(Qt6 REQUIRED COMPONENTS Gui)
target_sources(authdesktop PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ClipboardQt.cpp)
target_link_libraries(authdesktop PUBLIC Qt6::Gui)
