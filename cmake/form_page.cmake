# Writes the page OUT from the template IN, with the form's title, places and controls as
# form_page (PAGE, run with EMULATOR) writes them from the form's one description.
foreach(part caption markup style)
  execute_process(COMMAND ${EMULATOR} ${PAGE} ${part} OUTPUT_VARIABLE FORM1_${part}
                  RESULT_VARIABLE status COMMAND_ERROR_IS_FATAL ANY)
  string(TOUPPER FORM1_${part} name)
  set(${name} "${FORM1_${part}}")
endforeach()
if(FORM1_CAPTION STREQUAL "" OR FORM1_MARKUP STREQUAL "" OR FORM1_STYLE STREQUAL "")
  message(FATAL_ERROR "form_page wrote no form")
endif()
configure_file(${IN} ${OUT} @ONLY)
