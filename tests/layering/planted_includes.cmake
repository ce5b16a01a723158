# The layering check must refuse includes planted in a copy of the tree, each with the rule it breaks,
# and accept what the table allows.
#
#   cmake -DTRIFORM_SOURCE_DIR=<source root> -DWORK_DIR=<scratch folder> -P planted_includes.cmake

set(tree ${WORK_DIR}/planted_tree)
file(REMOVE_RECURSE ${tree})
file(COPY ${TRIFORM_SOURCE_DIR}/ARCHITECTURE.md DESTINATION ${tree})
file(WRITE ${tree}/src/flow/menu/allowed.cpp "#include \"flow/ads/ads_script.h\"\n#include \"host/ui.h\"\n#include <vector>\n")
file(WRITE ${tree}/src/flow/menu/engine_include.cpp "#include \"engine/engine.h\"\n")
file(WRITE ${tree}/src/kits/vehicle/other_kit.cpp "#include \"kits/car/car_controller.h\"\n")
file(WRITE ${tree}/src/hero/library.cpp "#include <btBulletDynamicsCommon.h>\n")
file(WRITE ${tree}/app/window/engine_include.cpp "#include \"engine/engine.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DTRIFORM_SOURCE_DIR=${tree} -P ${TRIFORM_SOURCE_DIR}/cmake/check_layers.cmake
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "planted includes were accepted:\n${out}")
endif()
foreach(expected
        "src/flow/menu/engine_include.cpp: \"engine/engine.h\": src/flow/menu/ may include host/, kits/car/, flow/level_manager.h, flow/ads/, flow/menu/ only"
        "src/kits/vehicle/other_kit.cpp: \"kits/car/car_controller.h\": src/kits/vehicle/ may include host/, kits/vehicle/ only"
        "src/hero/library.cpp: <btBulletDynamicsCommon.h> is not a standard library header"
        "app/window/engine_include.cpp: \"engine/engine.h\": app/window/ may include host/, app/window/ only")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${out}")
  endif()
endforeach()
if(out MATCHES "allowed.cpp")
  message(FATAL_ERROR "an allowed include was refused:\n${out}")
endif()
