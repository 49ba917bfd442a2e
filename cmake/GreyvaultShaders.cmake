# The Vulkan backend's shaders: the GLSL sources in src/Rendering/VulkanRenderBackend/Shaders compiled by glslc
# into <build>/data/shaders/<Name>.spv. The runtime data step copies that folder beside the program and the tool;
# tests, benchmarks and the fuzz seed writer read it as a data folder of its own.
find_program(GREYVAULT_GLSLC glslc REQUIRED)

set(GREYVAULT_BUILT_DATA_DIR ${PROJECT_BINARY_DIR}/data)
file(GLOB _shader_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/Rendering/VulkanRenderBackend/Shaders/*.vert
  ${PROJECT_SOURCE_DIR}/src/Rendering/VulkanRenderBackend/Shaders/*.frag
  ${PROJECT_SOURCE_DIR}/src/Rendering/VulkanRenderBackend/Shaders/*.comp)

set(_shader_binaries)
foreach(_source ${_shader_sources})
  get_filename_component(_name ${_source} NAME_WE)
  set(_binary ${GREYVAULT_BUILT_DATA_DIR}/shaders/${_name}.spv)
  set(_depfile ${PROJECT_BINARY_DIR}/shader-deps/${_name}.d) # Outside data/, which is copied as it is.
  add_custom_command(OUTPUT ${_binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GREYVAULT_BUILT_DATA_DIR}/shaders ${PROJECT_BINARY_DIR}/shader-deps
    COMMAND ${GREYVAULT_GLSLC} --target-env=vulkan1.0 -Werror -MD -MF ${_depfile} -MT ${_binary} -o ${_binary} ${_source}
    DEPENDS ${_source}
    DEPFILE ${_depfile}
    COMMENT "Compiling shader ${_name}"
    VERBATIM)
  list(APPEND _shader_binaries ${_binary})
endforeach()

add_custom_target(greyvault_shaders ALL DEPENDS ${_shader_binaries})
