# Shared build helpers: each src/ folder is a static library of the sources it holds,
# each tests/ folder one test executable per tst_*.cpp (and xtst_*.cpp, run on a real X server).

option(PELMORA_WERROR "Treat compiler warnings as errors (CI builds with it)" OFF)
option(PELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(PELMORA_WARNINGS -Wall -Wextra)
if(PELMORA_WERROR)
  list(APPEND PELMORA_WARNINGS -Werror)
endif()
if(PELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(pelmora_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(NOT _src)
    # A folder whose subsystem has not been written yet.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${_src})
  # The generated ui_*.h are public: a window's header holds its Ui class by value.
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
  target_compile_options(${name} PRIVATE ${PELMORA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One test executable per tst_*.cpp of the calling folder, run under the offscreen platform, and
# per xtst_*.cpp, run on a real X server of its own (real pointer, activation, other X clients;
# such a test starts a window manager itself where it needs one).
# SUPPORT names the test helpers it links (default: those of the window services).
function(pelmora_tests prefix)
  cmake_parse_arguments(ARG "" "SUPPORT" "DEPENDS" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT pelmora_testsupport)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/xtst_*.cpp)
  file(GLOB _extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_target ${prefix}_${_n})
    add_executable(${_target} ${_t} ${_extra})
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_options(${_target} PRIVATE ${PELMORA_WARNINGS})
    target_link_libraries(${_target} PRIVATE ${ARG_SUPPORT} ${ARG_DEPENDS} Qt6::Test pelmora_despacho_vigiado)
    # Tests kill this child at a chosen point of a write, some with flock taken from it.
    add_dependencies(${_target} pelmora_filho pelmora_sem_flock pelmora_despacho_vigiado)
    set(_ambiente "LC_ALL=C.UTF-8;PELMORA_DATA_DIR=${CMAKE_BINARY_DIR}/data")
    if(_n MATCHES "^xtst_")
      add_test(NAME ${_target} COMMAND ${PROJECT_SOURCE_DIR}/scripts/xtest.sh $<TARGET_FILE:${_target}>)
    else()
      add_test(NAME ${_target} COMMAND ${_target})
      set(_ambiente "QT_QPA_PLATFORM=offscreen;${_ambiente}")
    endif()
    set_tests_properties(${_target} PROPERTIES ENVIRONMENT "${_ambiente}")
    pelmora_limite_teste(${_target})
  endforeach()
endfunction()

# Each test's timeout, a bound against a hang only: about four times what the test took beside the
# whole suite (ctest -j8 on 8 cores, load about 12), so that it holds on a machine busy four times
# over its cores; three times that under the sanitizers. The default covers every test that took
# up to a minute there; the longer ones are named with their own (the time measured after each).
set(PELMORA_LIMITE_TESTE 300)
set(PELMORA_LIMITES_LONGOS
  app_tst_doisusuarios 1200              # 291 s
  app_tst_mudancasdados 900              # 221 s
  exchange_tst_arquivodedados 900        # 172 s
  app_tst_escritanasuavez 900            # 158 s
  app_tst_recusaocupado 600              # 116 s
  app_xtst_esperasemdespacho 600         # 84 s
  exchange_tst_gravacaointerrompida 600  # 104 s
  exchange_tst_idaevolta 600             # 68 s
  app_xtst_tecladodevolvido 600          # 68 s
  app_tst_migracaodeixadefora 600        # 14 s, a migration of 6,000 months, far slower under the sanitizers
)

# Sets that timeout on a test of the calling folder (a test's properties belong to its folder), after
# its environment.
function(pelmora_limite_teste teste)
  set(_segundos ${PELMORA_LIMITE_TESTE})
  list(FIND PELMORA_LIMITES_LONGOS ${teste} _i)
  if(_i GREATER -1)
    math(EXPR _i "${_i} + 1")
    list(GET PELMORA_LIMITES_LONGOS ${_i} _segundos)
  endif()
  if(PELMORA_SANITIZE)
    math(EXPR _segundos "${_segundos} * 3")
  endif()
  set_tests_properties(${teste} PROPERTIES TIMEOUT ${_segundos})
  # QtTest's own bound on one test function (five minutes) would stop a long function on a busy
  # machine before the test's bound does; it comes just before it, so a hang names its function.
  math(EXPR _funcao "(${_segundos} - 10) * 1000")
  set_property(TEST ${teste} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${_funcao}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CabecalhosUnicos.cmake)
