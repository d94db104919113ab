# The programs' security properties, the ones Debian gives its own packages. Tests read them
# back from the built files (tests/release/check_elf.py, tests/win32/check_programs.py).
if(WIN32)
  # Address-space layout randomisation (with the relocation table it needs) and data pages that
  # never execute. Recent linkers default to both; saying so keeps them on any linker.
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(LINKER:--high-entropy-va)
  endif()
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Checked string and memory routines need the optimiser, and get in the sanitizers' way.
  if(NOT AUTHCODE_SANITIZE AND NOT AUTHCODE_BUILD_FUZZ)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  # Full RELRO: every relocation resolved at start, then the tables made read-only.
  add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
endif()
