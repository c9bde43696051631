# What the phone build does with TinyXML, run as a script on this machine:
# fetch the 2.6.2 release (here from ARCHIVE, a file:// copy of Debian's
# tarball) checked by its SHA-256, and fix its parser into OUT.
#   cmake -DARCHIVE=... -DWORK=... -DOUT=... -P FixedTinyXml.cmake
# With -DSOURCE=DIR instead of ARCHIVE it fixes the sources in DIR; with
# -DALTERED=ON too, a copy of them whose parser has one more line.
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
include(${root}/cmake/PinnedSources.cmake)
include(${root}/cmake/TinyXmlFixes.cmake)
if(SOURCE AND ALTERED)
  file(REMOVE_RECURSE ${WORK}/altered)
  file(COPY ${SOURCE}/ DESTINATION ${WORK}/altered)
  file(APPEND ${WORK}/altered/tinyxmlparser.cpp "// one more line\n")
  set(SOURCE ${WORK}/altered)
endif()
if(SOURCE)
  blockrise_fixed_tinyxml(${SOURCE} ${OUT})
  return()
endif()
set(BLOCKRISE_THIRD_PARTY_DIR ${WORK})
set(BLOCKRISE_TINYXML_URLS file://${ARCHIVE})
blockrise_fetch_tinyxml(release)
blockrise_fixed_tinyxml(${release} ${OUT})
