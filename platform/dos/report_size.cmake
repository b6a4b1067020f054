# cmake -DELF=prog.elf -DCOM=PROG.COM -DNM=nm -P report_size.cmake
# Prints what a .COM program takes of its 64 KB segment: the file (code and
# data), the zeroed bss and the stack above it, and what is left. The
# linker script has already refused a program that does not fit.
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} could not read ${ELF}")
endif()

function(symbol_value name out)
    if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${name}\n")
        message(FATAL_ERROR "${ELF} has no symbol ${name}")
    endif()
    math(EXPR value "0x${CMAKE_MATCH_1}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

symbol_value(__bss_start bss_start)
symbol_value(__bss_end bss_end)
symbol_value(__stack_top stack_top)
symbol_value(STACK_SIZE stack_size)

# DOS loads the file at offset 100h, after the program segment prefix; the
# 32-bit stack pointer must stay below 10000h, so the linker script ends the
# segment's use at FFF0h.
math(EXPR room "0xFFF0 - 0x100")
math(EXPR used "${stack_top} - 0x100")
math(EXPR free "0xFFF0 - ${stack_top}")
math(EXPR bss "${bss_end} - ${bss_start}")
file(SIZE ${COM} file_size)
get_filename_component(name ${COM} NAME)
message(STATUS "${name}: file ${file_size} bytes, bss ${bss}, stack ${stack_size}: "
               "${used} of ${room} bytes used, ${free} free")
