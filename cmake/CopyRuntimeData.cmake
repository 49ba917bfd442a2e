# Copies the program's own data folders beside the executable (run at build time).
# Expects SOURCE_DIR and TARGET_DIR.
foreach(folder data options)
  if(EXISTS "${SOURCE_DIR}/${folder}")
    file(COPY "${SOURCE_DIR}/${folder}" DESTINATION "${TARGET_DIR}")
  endif()
endforeach()
