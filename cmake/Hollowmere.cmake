# Shared build rules: warnings, floating-point contract, sanitizers and the layer libraries.

set(HM_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(HM_ROOT ${HM_ROOT} ABSOLUTE)

# Bit-exact float results depend on no fused multiply-add.
add_compile_options(-ffp-contract=off)

set(HM_WARNINGS -Wall -Wextra)
# GCC 12 reports -Wrestrict on ordinary std::string concatenation at -O2 (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND HM_WARNINGS -Wno-restrict)
endif()
if("$ENV{CI}" STREQUAL "true" OR HM_WERROR)
  list(APPEND HM_WARNINGS -Werror)
endif()

set(HM_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(HM_SANITIZE)
  add_compile_options(-fsanitize=${HM_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${HM_SANITIZE})
endif()
if(HM_FUZZ)
  # clang 14 cannot compile the task coroutines with coverage and the function-type check
  # together ("Cannot represent a difference across sections"), so that one check is off.
  # Undefined behaviour stops the run as in the test preset, so libFuzzer saves the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every layer library, in build order; later layers link the earlier ones.
set_property(GLOBAL PROPERTY HM_LAYERS "")

# hm_add_layer(<folder> [DEPS <targets>...]): one static library hm_<folder> from every .cpp
# below <folder>, linked to the layers declared before it.
function(hm_add_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${HM_ROOT}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target hm_${folder})
  get_property(layers GLOBAL PROPERTY HM_LAYERS)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${HM_ROOT})
  target_compile_options(${target} PRIVATE ${HM_WARNINGS})
  target_link_libraries(${target} PUBLIC ${layers} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY HM_LAYERS ${target})
endfunction()

# The highest layer built so far: programs link it and get everything below.
function(hm_top_layer out)
  get_property(layers GLOBAL PROPERTY HM_LAYERS)
  list(GET layers -1 top)
  set(${out} ${top} PARENT_SCOPE)
endfunction()
