# Run by CPack on the Debian package's files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): Dolphin's service menu, executable in the
# install rules for a user's own copy, is a plain file in the package, where
# root owns it.
file(GLOB_RECURSE entries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.desktop")
list(FILTER entries INCLUDE REGEX "/kio/servicemenus/pondel\\.desktop$")
if(NOT entries)
  message(FATAL_ERROR "no Dolphin service menu in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(CHMOD ${entries} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
