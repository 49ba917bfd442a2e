# Every dependency comes from the distribution's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Vulkan REQUIRED)
# The developer tool writes its pictures as PNG files; the tests read them back.
find_package(PNG REQUIRED)

# Debian's WildMidi ships no pkg-config file.
find_path(WILDMIDI_INCLUDE_DIR wildmidi_lib.h REQUIRED)
find_library(WILDMIDI_LIBRARY NAMES WildMidi wildmidi REQUIRED)
add_library(greyvault_wildmidi INTERFACE)
target_include_directories(greyvault_wildmidi SYSTEM INTERFACE ${WILDMIDI_INCLUDE_DIR})
target_link_libraries(greyvault_wildmidi INTERFACE ${WILDMIDI_LIBRARY})

if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_include_directories(SDL2::SDL2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(SDL2::SDL2 INTERFACE ${SDL2_LIBRARIES})
endif()

# The double-precision build of Bullet (same package): the game's voxel ray cast and the physics world must
# agree on hits far from the origin. Every file that includes a Bullet header needs the define.
pkg_check_modules(BULLET REQUIRED bullet-float64)
add_library(greyvault_bullet INTERFACE)
target_include_directories(greyvault_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_compile_definitions(greyvault_bullet INTERFACE BT_USE_DOUBLE_PRECISION)
target_link_libraries(greyvault_bullet INTERFACE ${BULLET_LINK_LIBRARIES})
