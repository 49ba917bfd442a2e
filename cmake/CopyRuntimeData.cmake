# Copies the program's own data folders beside the executable (run at build time), then the data the build
# made (BUILT_DATA_DIR: the compiled shaders) into the copied data folder.
# Expects SOURCE_DIR, TARGET_DIR and BUILT_DATA_DIR.
foreach(folder data options)
  if(EXISTS "${SOURCE_DIR}/${folder}")
    file(COPY "${SOURCE_DIR}/${folder}" DESTINATION "${TARGET_DIR}")
  endif()
endforeach()

if(EXISTS "${BUILT_DATA_DIR}")
  file(COPY "${BUILT_DATA_DIR}/" DESTINATION "${TARGET_DIR}/data")
endif()
