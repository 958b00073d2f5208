# Makes a delay-import library for one system DLL: the program links it in
# place of the DLL's import library, and the DLL is loaded at the first call
# of one of its functions instead of when the program loads.
#   cmake -DDLL=user32 -DIMPORT_LIBRARY=.../libuser32.a -DOUTPUT=.../libuser32_delay.a
#         -DNM=... -DDLLTOOL=... -DOBJCOPY=... [-DSYMBOL_PREFIX=_] -P delay_import.cmake
# SYMBOL_PREFIX: what the target puts before a C name (x86: "_", x64: none).
#
# The exports are read from the toolchain's own import library, so every
# function it offers can be delay-loaded. dlltool of binutils 2.40 puts the
# delay tables into the import sections (.idata$N), where the linker leaves
# their address entries empty (a first call jumps to 0); renamed into a
# section of their own (.didat$N) they are linked as plain data.
foreach(variable DLL IMPORT_LIBRARY OUTPUT NM DLLTOOL OBJCOPY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "delay_import.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -g ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "delay_import.cmake: ${NM} failed on ${IMPORT_LIBRARY}")
endif()
# Each function has an import pointer: "__imp__Name@N" (stdcall) or
# "__imp__Name" on x86, where C names take a leading underscore; "__imp_Name"
# on x64, where they take none and there is one calling convention.
string(REGEX MATCHALL "I __imp_[^\r\n]+" pointers "${symbols}")
set(exports "")
foreach(pointer ${pointers})
  string(REGEX REPLACE "^I __imp_${SYMBOL_PREFIX}" "" name "${pointer}")
  list(APPEND exports "${name}")
endforeach()
list(REMOVE_DUPLICATES exports)
list(LENGTH exports count)
if(count EQUAL 0)
  message(FATAL_ERROR "delay_import.cmake: no exports found in ${IMPORT_LIBRARY}")
endif()
string(TOUPPER "${DLL}.dll" dll_name)
list(JOIN exports "\n" export_lines)
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(definitions ${folder}/${DLL}.def)
file(WRITE ${definitions} "LIBRARY ${dll_name}\nEXPORTS\n${export_lines}\n")

set(tables ${folder}/lib${DLL}_delay_tables.a)
# --kill-at: the functions are imported by their plain names.
execute_process(COMMAND ${DLLTOOL} --kill-at --def ${definitions} --dllname ${dll_name}
  --output-delaylib ${tables} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "delay_import.cmake: ${DLLTOOL} failed for ${DLL}")
endif()
set(renames "")
foreach(suffix 2 3 4 5 6 7)
  list(APPEND renames --rename-section ".idata$${suffix}=.didat$${suffix},alloc,load,data,contents")
endforeach()
execute_process(COMMAND ${OBJCOPY} ${renames} ${tables} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "delay_import.cmake: ${OBJCOPY} failed for ${DLL}")
endif()
file(REMOVE ${tables})
