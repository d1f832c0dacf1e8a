# What makes the build cheaper without changing what is built.

# mold, else lld, else the system's linker: with the default linker, linking the programs, tests
# and benches is a large share of a build.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" PHARMACY_LINKER_${linker})
  if(PHARMACY_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()
