# qorv_payload_archive(OUTPUT): the rule that makes the product's ZIP archive at OUTPUT: a copy of
# QORV_PAYLOAD when that is set, else built from the stand-in product (tools/) by build_payload.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/../product/product_files.cmake)
set(QORV_PAYLOAD_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_payload.cmake)

function(qorv_payload_archive output)
  if(QORV_PAYLOAD)
    if(NOT EXISTS "${QORV_PAYLOAD}")
      message(FATAL_ERROR "QORV_PAYLOAD: ${QORV_PAYLOAD} does not exist")
    endif()
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy ${QORV_PAYLOAD} ${output}
      DEPENDS ${QORV_PAYLOAD}
      COMMENT "Taking the payload archive from ${QORV_PAYLOAD}" VERBATIM)
    return()
  endif()
  set(files $<TARGET_FILE:qorv_product>)
  foreach(module ${QORV_PRODUCT_MODULES})
    list(APPEND files $<TARGET_FILE:qorv_product_${module}>)
  endforeach()
  # The script's relative archive paths are taken from its working folder, the stage.
  get_filename_component(stage ${output} DIRECTORY)
  set(stage ${stage}/payload-stage)
  file(MAKE_DIRECTORY ${stage})
  list(JOIN files "|" file_list)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DPRODUCT_FILES=${file_list}" -P ${QORV_PAYLOAD_SCRIPT}
    WORKING_DIRECTORY ${stage}
    DEPENDS ${files} ${QORV_PAYLOAD_SCRIPT}
    COMMENT "Building the payload archive" VERBATIM)
endfunction()
