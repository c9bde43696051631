# TinyXML 2.6.2's parser with the two security fixes Debian applies to it:
# CVE-2021-42260 (a stray 0xEF byte near the end of a document made the
# parser loop for ever) and CVE-2023-34194 (a '\0' after whitespace in the
# XML declaration reached an assertion, which ends the program). The fixes
# are the same insertions as Debian's patches, made here without a patch
# tool, and the result is checked by its SHA-256: tinyxmlparser.cpp is then
# byte for byte the file Debian builds, the one the web game compiles.
set(BLOCKRISE_TINYXML_PARSER_SHA256 1dd6068847ee18697e559b7876136bcaaf3c9eca58c28863320e8a21c8f4aeb5)
set(BLOCKRISE_TINYXML_FIXED_PARSER_SHA256 4f975a79f3836cca18ce4d9c9725bebfc80b271ecc89d4819c710a72a7355dc8)
set(BLOCKRISE_TINYXML_FILES tinyxml.h tinystr.h tinyxml.cpp tinystr.cpp tinyxmlerror.cpp tinyxmlparser.cpp)

# Replaces `before`, which must occur exactly once in `text_var`, by `after`.
function(blockrise_replace_once text_var before after what)
  string(FIND "${${text_var}}" "${before}" at)
  string(FIND "${${text_var}}" "${before}" last REVERSE)
  if(at EQUAL -1 OR NOT at EQUAL last)
    message(FATAL_ERROR "TinyXML: the place of the ${what} fix is not found once in tinyxmlparser.cpp")
  endif()
  string(REPLACE "${before}" "${after}" fixed "${${text_var}}")
  set(${text_var} "${fixed}" PARENT_SCOPE)
endfunction()

# Copies TinyXML's sources from `source_dir` (the 2.6.2 release, or a copy
# that already has both fixes) into `out_dir`, the parser fixed. Anything
# else stops the configure: a parser this cannot vouch for is not built.
function(blockrise_fixed_tinyxml source_dir out_dir)
  file(MAKE_DIRECTORY ${out_dir})
  foreach(name IN LISTS BLOCKRISE_TINYXML_FILES)
    if(NOT EXISTS ${source_dir}/${name})
      message(FATAL_ERROR "TinyXML: no ${name} in ${source_dir}")
    endif()
  endforeach()
  file(SHA256 ${source_dir}/tinyxmlparser.cpp have)
  if(have STREQUAL BLOCKRISE_TINYXML_PARSER_SHA256)
    file(READ ${source_dir}/tinyxmlparser.cpp text)
    # CVE-2021-42260: always step past a lead byte 0xEF.
    set(normal "\t\t\t\t\t\telse\n\t\t\t\t\t\t\t{ p +=3; ++col; }\t// A normal character.\n\t\t\t\t\t}\n")
    string(CONCAT advance "\t\t\t\t\telse\n\t\t\t\t\t{\n"
      "\t\t\t\t\t\t// TIXML_UTF_LEAD_0 (239) is the start character of a 3 byte sequence, so\n"
      "\t\t\t\t\t\t// there is something wrong here. Just advance the pointer to evade infinite loops\n"
      "\t\t\t\t\t\t++p;\n\t\t\t\t\t}\n")
    blockrise_replace_once(text "${normal}" "${normal}${advance}" CVE-2021-42260)
    # CVE-2023-34194: the declaration ends where the text does.
    set(skip "\t\tp = SkipWhiteSpace( p, _encoding );\n")
    set(version "\t\tif ( StringEqual( p, \"version\", true, _encoding ) )\n")
    blockrise_replace_once(text "${skip}${version}" "${skip}\t\tif ( !p || !*p )\n\t\t{\n\t\t\tbreak;\n\t\t}\n${version}"
      CVE-2023-34194)
    file(WRITE ${out_dir}/tinyxmlparser.cpp.new "${text}")
    file(SHA256 ${out_dir}/tinyxmlparser.cpp.new got)
    if(NOT got STREQUAL BLOCKRISE_TINYXML_FIXED_PARSER_SHA256)
      file(REMOVE ${out_dir}/tinyxmlparser.cpp.new)
      message(FATAL_ERROR "TinyXML: the fixed tinyxmlparser.cpp has SHA-256 ${got}, "
        "not ${BLOCKRISE_TINYXML_FIXED_PARSER_SHA256} (Debian's)")
    endif()
    # Only a changed file is rewritten, so a configure again rebuilds nothing.
    configure_file(${out_dir}/tinyxmlparser.cpp.new ${out_dir}/tinyxmlparser.cpp COPYONLY)
    file(REMOVE ${out_dir}/tinyxmlparser.cpp.new)
  elseif(have STREQUAL BLOCKRISE_TINYXML_FIXED_PARSER_SHA256)
    configure_file(${source_dir}/tinyxmlparser.cpp ${out_dir}/tinyxmlparser.cpp COPYONLY)
  else()
    message(FATAL_ERROR "TinyXML: ${source_dir}/tinyxmlparser.cpp (SHA-256 ${have}) is neither the 2.6.2 "
      "release's (${BLOCKRISE_TINYXML_PARSER_SHA256}) nor that with Debian's two security fixes "
      "(${BLOCKRISE_TINYXML_FIXED_PARSER_SHA256})")
  endif()
  foreach(name IN LISTS BLOCKRISE_TINYXML_FILES)
    if(NOT name STREQUAL "tinyxmlparser.cpp")
      configure_file(${source_dir}/${name} ${out_dir}/${name} COPYONLY)
    endif()
  endforeach()
endfunction()
