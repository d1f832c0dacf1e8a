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

# Unity builds: each target's sources are compiled a batch at a time as one file, so that the Qt
# and standard headers are read and their templates made once a batch instead of once a file,
# most of a whole build's time. When changing one file again and again, configure with
# -DPHARMACY_UNITY_BUILD=OFF: then a change rebuilds that file alone.
option(PHARMACY_UNITY_BUILD "Compile each target's sources in batches" ON)
if(PHARMACY_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)
  # A class of a file that holds a type of the file's own (in its anonymous namespace) is sound in
  # that file alone; in a batch the compiler takes the file for a header and warns.
  add_compile_options(-Wno-subobject-linkage)
endif()

# A CI run needs of the debug information only what names a crash's functions, files and lines;
# full information for every variable costs a tenth of the build's time and most of its links.
if(DEFINED ENV{CI} AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  add_compile_options(-g1)
endif()
