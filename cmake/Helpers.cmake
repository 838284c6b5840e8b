# add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# Builds one GoogleTest executable and registers each of its tests with CTest.
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  if(NOT T_LIBS MATCHES "vcl_testing")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Input sent outside a window is a test's fault: no person can click there.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               FAIL_REGULAR_EXPRESSION "occurs outside target window")
endfunction()

# vcl_resource_entries(<out> <name>=<file> | <window library> ...)
# The entries with each file made absolute, relative to the current source folder, and each
# window library replaced by its descriptions.
function(vcl_resource_entries out)
  set(entries "")
  foreach(entry IN LISTS ARGN)
    if(NOT entry MATCHES "=" AND TARGET ${entry})
      vcl_forms_of(forms ${entry})
      list(APPEND entries ${forms})
    else()
      string(REGEX MATCH "^[^=]*" name "${entry}")
      string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND entries "${name}=${file}")
    endif()
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# vcl_window_library(<name> SOURCES <files...> [LIBS <targets...>] FORMS <class>=<file>...)
# A static library of window classes, with each class's form description beside it. The
# descriptions are kept on the target, so that whatever shows the windows embeds them by
# naming the library: add_program does so for its LIBS, vcl_add_resources for a target named.
function(vcl_window_library name)
  cmake_parse_arguments(W "" "" "SOURCES;LIBS;FORMS" ${ARGN})
  add_library(${name} STATIC ${W_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vcl ${W_LIBS})
  vcl_resource_entries(forms ${W_FORMS})
  set_target_properties(${name} PROPERTIES VCL_RESOURCES "${forms}")
endfunction()

# vcl_add_resources(<target> <name>=<file> | <window library> ...)
# Compiles the files into the executable as its resource table: form descriptions named after
# their window class, and the application icon named MAINICON (with its other sizes). A window
# library stands for all of its descriptions.
function(vcl_add_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  vcl_resource_entries(entries ${ARGN})
  list(TRANSFORM entries REPLACE "^[^=]*=" "" OUTPUT_VARIABLE files)
  # One argument to the script, whatever the number of entries.
  string(REPLACE ";" "$<SEMICOLON>" entries_arg "${entries}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DENTRIES=${entries_arg}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
            -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding resources of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
  # The assembler reads the files themselves: a change of their bytes alone recompiles the table.
  set_source_files_properties(${out} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()

# The descriptions of the window libraries among the targets.
function(vcl_forms_of out)
  set(forms "")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(f ${lib} VCL_RESOURCES)
      if(f)
        list(APPEND forms ${f})
      endif()
    endif()
  endforeach()
  set(${out} "${forms}" PARENT_SCOPE)
endfunction()

# The sizes at which icons are drawn: the application icon, embedded in every program for its
# windows, and each program's own icon, installed into the hicolor theme.
set(PROGRAM_ICON_SIZES 16 24 32 48 64 128 256)

# draw_icon(<icon> <folder> <out>)
# Draws assets/icons/<icon>.svg, the icon's one source, at every size of PROGRAM_ICON_SIZES
# into <folder>/<size>.png, so that the images can never drift from it; <out> names them.
function(draw_icon icon dir out)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(svg ${PROJECT_SOURCE_DIR}/assets/icons/${icon}.svg)
  if(NOT EXISTS ${svg})
    message(FATAL_ERROR "there is no icon ${svg}")
  endif()
  set(pngs "")
  foreach(size IN LISTS PROGRAM_ICON_SIZES)
    add_custom_command(OUTPUT ${dir}/${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${dir}/${size}.png ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing ${icon} at ${size} x ${size}" VERBATIM)
    list(APPEND pngs ${dir}/${size}.png)
  endforeach()
  set(${out} "${pngs}" PARENT_SCOPE)
endfunction()

# add_program(<name> SOURCES <files...> LIBS <targets...> [RESOURCES <name=file...>] [ICON <icon>])
# One of the desktop programs: built into bin/, with the descriptions of its window libraries,
# any further resources and the application icon that all three share, drawn from
# assets/icons/MAINICON.svg: MAINICON, the 32 x 32 image, and MAINICON<size> for every other
# size. Its own icon, assets/icons/<name>.svg (or <icon>.svg), is drawn into <build>/icons/<name>/ for the
# desktop. It is linked only once its window descriptions have passed vcl_check_forms.
function(add_program name)
  cmake_parse_arguments(P "" "ICON" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT P_ICON)
    set(P_ICON ${name})
  endif()
  # A class named in RESOURCES takes its description from there instead.
  vcl_forms_of(forms ${P_LIBS})
  foreach(entry IN LISTS forms)
    string(REGEX REPLACE "=.*" "" class "${entry}")
    if(NOT "${P_RESOURCES}" MATCHES "(^|;)${class}=")
      list(APPEND P_RESOURCES "${entry}")
    endif()
  endforeach()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE startup ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  draw_icon(${P_ICON} ${PROJECT_BINARY_DIR}/icons/${name} own)
  add_custom_target(${name}_icon ALL DEPENDS ${own})
  draw_icon(MAINICON ${PROJECT_BINARY_DIR}/icons/${name}/application shared)
  set(icons "")
  foreach(png IN LISTS shared)
    get_filename_component(size ${png} NAME_WE)
    if(size EQUAL 32)
      list(APPEND icons MAINICON=${png})
    else()
      list(APPEND icons MAINICON${size}=${png})
    endif()
  endforeach()
  vcl_add_resources(${name} ${P_RESOURCES} ${icons})
  vcl_check_forms(${name} SOURCES ${P_SOURCES} LIBS ${P_LIBS} RESOURCES ${P_RESOURCES})
endfunction()

# vcl_check_forms(<program> SOURCES <files...> LIBS <targets...> RESOURCES <name=file...>)
# A build step before the program's link: the program's own entry, linked with the start-up of
# tools/formcheck, creates every window of its list headless. A description that does not fit
# its window class stops the build with the reader's message, "file:line:col: ..." naming the
# culprit.
function(vcl_check_forms program)
  cmake_parse_arguments(C "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  set(checker ${program}_formcheck)
  add_executable(${checker} ${C_SOURCES})
  target_link_libraries(${checker} PRIVATE startup_formcheck ${C_LIBS})
  # Named as the program, so that its windows see the same application title.
  set_target_properties(${checker} PROPERTIES OUTPUT_NAME ${program}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/formcheck)
  vcl_add_resources(${checker} ${C_RESOURCES})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/formcheck/${program}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
            $<TARGET_FILE:${checker}>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checker}
    COMMENT "Checking the window descriptions of ${program}" VERBATIM)
  add_custom_target(${program}_forms DEPENDS ${stamp})
  # Only the program's link waits for the check; with Ninja its sources compile meanwhile.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${stamp})
  else()
    add_dependencies(${program} ${program}_forms)
  endif()
endfunction()
