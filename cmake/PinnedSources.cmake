# The phone build's third-party sources, fetched at configure time into the
# build folder (never into the repository), each checked against its
# SHA-256 before use. A download that fails or does not match stops the
# configure with the URL and the reason.
#
# stb: the single-file decoders at one commit of its repository (the
# version Debian 12 ships as libstb-dev 0.0~git20220908.8b5f1f3, whose
# headers have these same checksums). TinyXML 2.6.2: the release tarball,
# from Debian's archive (the same file as the project's own release).
set(BLOCKRISE_STB_COMMIT 8b5f1f37b5b75829fc72d38e7b5d4bcbf8a26d55)
set(BLOCKRISE_STB_FILES
  stb_image.h 91f435e0fc6a620018b878b9859c74dff60d28046f87e649191ad6f35a98c722
  stb_truetype.h a34d8d536ce7c11b9163ab2d524721c1f4df1452cce6595c4f11d3048384f925
  stb_image_write.h cbd5f0ad7a9cf4468affb36354a1d2338034f2c12473cf1a8e32053cb6914a05)
set(BLOCKRISE_TINYXML_URLS
  https://deb.debian.org/debian/pool/main/t/tinyxml/tinyxml_2.6.2.orig.tar.gz
  https://downloads.sourceforge.net/project/tinyxml/tinyxml/2.6.2/tinyxml_2_6_2.tar.gz)
set(BLOCKRISE_TINYXML_SHA256 15bdfdcec58a7da30adc87ac2b078e4417dbe5392f3afb719f9ba6d062645593)

set(BLOCKRISE_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)

# Downloads `destination` from the first of the URLs that gives the file
# with this SHA-256; a file already there with it is kept.
function(blockrise_download destination sha256)
  if(EXISTS ${destination})
    file(SHA256 ${destination} have)
    if(have STREQUAL sha256)
      return()
    endif()
  endif()
  set(reasons)
  foreach(url IN LISTS ARGN)
    file(DOWNLOAD ${url} ${destination}.part TLS_VERIFY ON STATUS status)
    list(GET status 0 code)
    list(GET status 1 reason)
    if(code EQUAL 0)
      file(SHA256 ${destination}.part got)
      if(got STREQUAL sha256)
        file(RENAME ${destination}.part ${destination})
        return()
      endif()
      set(reason "its SHA-256 is ${got}")
    endif()
    list(APPEND reasons "${url}: ${reason}")
    file(REMOVE ${destination}.part)
  endforeach()
  list(JOIN reasons "\n  " text)
  message(FATAL_ERROR "Could not fetch ${destination} (SHA-256 ${sha256}):\n  ${text}")
endfunction()

function(blockrise_fetch_stb out_dir)
  set(dir ${BLOCKRISE_THIRD_PARTY_DIR}/stb-${BLOCKRISE_STB_COMMIT})
  set(files ${BLOCKRISE_STB_FILES})
  while(files)
    list(POP_FRONT files name sha256)
    blockrise_download(${dir}/${name} ${sha256}
      https://raw.githubusercontent.com/nothings/stb/${BLOCKRISE_STB_COMMIT}/${name})
  endwhile()
  set(${out_dir} ${dir} PARENT_SCOPE)
endfunction()

function(blockrise_fetch_tinyxml out_dir)
  set(archive ${BLOCKRISE_THIRD_PARTY_DIR}/tinyxml_2.6.2.orig.tar.gz)
  set(dir ${BLOCKRISE_THIRD_PARTY_DIR}/tinyxml-2.6.2)
  blockrise_download(${archive} ${BLOCKRISE_TINYXML_SHA256} ${BLOCKRISE_TINYXML_URLS})
  if(NOT EXISTS ${dir}/tinyxml/tinyxml.h)
    file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${dir})
  endif()
  set(${out_dir} ${dir}/tinyxml PARENT_SCOPE)
endfunction()
