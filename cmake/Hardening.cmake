# Debian's hardening flags for every optimised build (the programs, their tests, the benchmarks
# and the floors they are measured against): fortify, stack protector, format checks, RELRO and
# BIND_NOW, exactly as dpkg-buildflags gives them, and PIE. Debug builds (the sanitizer and
# fuzzing presets) keep their own flags: _FORTIFY_SOURCE needs optimisation, and ASan replaces
# the checks it adds.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(_debian_buildflags out variable)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            ${DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Debugging and optimisation come from the build type.
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

_debian_buildflags(hardening_cppflags CPPFLAGS)
_debian_buildflags(hardening_cxxflags CXXFLAGS)
_debian_buildflags(hardening_ldflags LDFLAGS)

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:${hardening_cppflags};${hardening_cxxflags}>")
add_link_options("$<${optimised}:${hardening_ldflags}>")

# Position-independent executables, which the compiler may already make by default.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
