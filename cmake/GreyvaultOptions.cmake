# Compiler settings shared by every Greyvault target, carried by one interface library.
add_library(greyvault_options INTERFACE)

target_compile_options(greyvault_options INTERFACE
  -Wall -Wextra
  # A log line's format that doesn't match its arguments would otherwise go unseen until that line runs.
  -Werror=format
  # Aggregates are routinely initialised with only their leading members.
  -Wno-missing-field-initializers
  # Results defined to the last bit (rasterizer doubles, the original game's rules) must not
  # depend on whether the compiler fuses multiply-adds.
  -ffp-contract=off
  -fno-fast-math)

if(GREYVAULT_SANITIZE AND GREYVAULT_TSAN)
  message(FATAL_ERROR "GREYVAULT_SANITIZE and GREYVAULT_TSAN can't be combined: ThreadSanitizer excludes AddressSanitizer.")
endif()

if(GREYVAULT_SANITIZE)
  target_compile_options(greyvault_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    # GCC's flow analysis reports false positives inside the standard library under ASan.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(greyvault_options INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer watches the code that runs threads of its own: the software renderer's workers and the music
# stream. Its build compiles only the engine areas the test programs of those areas reach, and only those
# programs; of their tests, only those that start the threads (the file name patterns below): the rasterizer's
# own tests run on one thread and are the ASan build's.
set(GREYVAULT_TSAN_TEST_AREAS Rendering Audio)
set(GREYVAULT_TSAN_TEST_FILES_Rendering
  "/(RenderCamera|Renderer|RendererUtils|Sdl2DSoft3DRenderBackend|SdlUiRenderer|ShaderShowcaseScene|SoftwareRenderer|SoftwareRendererFrame|SoftwareRendererThreads)Test\\.cpp$")
set(GREYVAULT_TSAN_TEST_FILES_Audio "/(AudioManagerMusic|WildMidiDevice)Test\\.cpp$")
# An entry is an engine folder, or one file of a folder (the sound reader's byte reader) where the rest of it
# isn't needed.
set(GREYVAULT_TSAN_ENGINE_AREAS Rendering Math Utilities Time UI Audio Weather "Assets/ByteReader\\.cpp")
# The voxel render manager and its tests read the voxel world, which that build doesn't compile.
set(GREYVAULT_TSAN_EXCLUDED_SOURCES "/Rendering/RenderVoxel[^/]*\\.cpp$")

if(GREYVAULT_TSAN)
  target_compile_options(greyvault_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(greyvault_options INTERFACE -fsanitize=thread)
endif()

# Unity builds compile the engine in batches of files: headers and template instances are then compiled once per
# batch instead of once per file, which takes about two thirds off the engine's build. Names at file scope
# (anonymous namespaces) must therefore be unique within the engine and within the foundation.
option(GREYVAULT_UNITY_BUILD "Compile the engine and the foundation in batches of files" ON)
function(greyvault_unity_build target)
  # The ThreadSanitizer build links only the files its tests reach; a batch would drag in its neighbours' needs.
  if(GREYVAULT_UNITY_BUILD AND NOT GREYVAULT_TSAN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC reads a batched .cpp as an included header and warns when a class defined there holds a type of the
    # file's anonymous namespace; such types are file-local on purpose.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Collects the sources of a folder tree, so that adding a file needs no edit of a list.
function(greyvault_collect_sources out_var)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${ARGN})
  set(${out_var} ${_sources} PARENT_SCOPE)
endfunction()

# The fuzz targets' coverage: edge counters and their table, in the code the fuzz targets aim at (the foundation
# and the engine), not in the test kit or the programs. The tests run on the same build, and the fuzzers' full
# instrumentation, which also calls out at every comparison, made them take half as long again; the kit's seeds
# are valid files, so the readers' magic values need no comparison tracing to be reached.
function(greyvault_fuzz_coverage target)
  if(GREYVAULT_FUZZERS)
    target_compile_options(${target} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table)
  endif()
endfunction()

# Test and benchmark programs of a Debug build: their own code runs once and only drives the engine, so it is
# compiled without optimisation (a third of the build's time); the engine and the kit below them keep the build's
# flags. Benchmarks meant to be read are built in Release.
function(greyvault_light_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# CTest starts a process for each of its tests. Under the sanitizers a test program's start, with the synthetic
# installation the kit builds once per process, takes about a second, longer than most tests: so each suite (each
# parameter of a parameterized suite) is one CTest test, run by its program with a filter naming its tests. The
# list is written after each build of the program (cmake/WriteTestGroups.cmake).
function(greyvault_add_test_groups target)
  set(_ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake")
  set(_include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}> -DCTEST_FILE=${_ctest_file}
            -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/WriteTestGroups.cmake
    BYPRODUCTS ${_ctest_file}
    VERBATIM)
  file(WRITE ${_include_file}
    "if(EXISTS \"${_ctest_file}\")\n"
    "  include(\"${_ctest_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include_file})
endfunction()
