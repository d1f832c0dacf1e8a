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

# A developer's build links the project's own libraries (platform, suite, hospitaldb,
# hospitaladmin, pharmacy) shared, and a program is not linked again when a shared library it uses
# changes: a changed file then rebuilds its batch and links its library alone, not every program
# and test (45 of them).
# A Release build (the Debian package, the benchmarks) links them static, as a hospital runs the
# program. Configure with -DPHARMACY_SHARED_LIBRARIES=OFF to have a developer's build static too.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(pharmacy_shared_default OFF)
else()
  set(pharmacy_shared_default ON)
endif()
option(PHARMACY_SHARED_LIBRARIES "Link the program's own libraries shared" ${pharmacy_shared_default})
if(PHARMACY_SHARED_LIBRARIES)
  set(PHARMACY_LIBRARY_TYPE SHARED)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  # Installed (cmake --install), the programs find the libraries in their folder, and the
  # libraries each other.
  set(PHARMACY_LIBRARY_DIR lib/pharmacy-dispensing)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../${PHARMACY_LIBRARY_DIR};$ORIGIN")
else()
  set(PHARMACY_LIBRARY_TYPE STATIC)
endif()
