# Copies the model data file into the program folder as Contribuinte_novo.mdb, unless the
# folder already holds a data file (in any case of its name).
file(GLOB _existentes "${PASTA}/*")
foreach(_f ${_existentes})
  get_filename_component(_n "${_f}" NAME)
  string(TOLOWER "${_n}" _n)
  if(_n STREQUAL "contribuinte.mdb")
    return()
  endif()
endforeach()
file(MAKE_DIRECTORY "${PASTA}")
file(COPY_FILE "${MODELO}" "${PASTA}/Contribuinte_novo.mdb" ONLY_IF_DIFFERENT)
