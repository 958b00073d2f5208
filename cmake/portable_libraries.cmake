# The program's portable code as static libraries, for the project and for
# the fuzz targets' own project (tests/fuzz), so that both build the same
# sources the same way. Portable code includes no OS header and reaches the
# system only through platform/platform.h, which every program (and each test
# and fuzz target) provides by linking exactly one platform's objects.
#
#   pondel_text       byte-string helpers, the Windows command line
#   pondel_profile    the INI engine with the Win32 profile behaviour
#   pondel_portable   the argument table, the messages, the settings and the
#                     dispatch
#   pondel_check_analysis  pondel-check's own analysis of settings files and
#                     of the masks an explained run met
#
# The fixed texts are not among them: each program links the texts in its
# own character set, compiled once per character set from the sources that
# pondel_fixed_text_sources gives: the fixed texts, the translations' tables
# (which cmake/catalogues.py writes from po/*.po) and their lookup.
#
# pondel_portable_libraries(ROOT): the libraries from the sources under ROOT.
# pondel_fixed_text_sources(ROOT GENERATED_DIR VAR): the sources into VAR.
# pondel_catalogue_tables(ROOT DOMAIN TEXTS PO_DIR OUTPUT): the command that
# writes OUTPUT, the tables of DOMAIN's translations (cmake/catalogues.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(pondel_catalogue_tables root domain texts po_dir output)
  file(GLOB po_files CONFIGURE_DEPENDS ${po_dir}/*.po)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${Python3_EXECUTABLE} ${root}/cmake/catalogues.py tables ${domain} ${texts}
      ${po_dir} ${output}
    DEPENDS ${root}/cmake/catalogues.py ${texts} ${po_files}
    COMMENT "The ${domain} translations' tables from ${po_dir}" VERBATIM)
endfunction()

function(pondel_fixed_text_sources root generated var)
  set(tables ${generated}/text/catalogues.cpp)
  pondel_catalogue_tables(${root} pondel ${root}/src/text/texts.def ${root}/po ${tables})
  set(${var} ${root}/src/text/fixed_texts.cpp ${root}/src/text/texts.cpp ${tables} PARENT_SCOPE)
endfunction()

function(pondel_portable_libraries root)
  add_library(pondel_text STATIC
    ${root}/src/text/bounded_text.cpp
    ${root}/src/text/file_name_start.cpp
    ${root}/src/text/numbered_name.cpp
    ${root}/src/text/utf8_character.cpp
    ${root}/src/text/bidi_controls.cpp
    ${root}/src/text/windows_command_line.cpp
    ${root}/src/text/windows_path.cpp
    ${root}/src/text/own_command_line.cpp
    ${root}/src/text/interpreter_command_line.cpp
    ${root}/src/text/desktop_entry.cpp
    ${root}/src/text/desktop_exec.cpp
    ${root}/src/text/desktop_entry.cpp
    ${root}/src/text/mime_applications.cpp
    ${root}/src/text/growing_text.cpp
  )
  add_library(pondel_profile STATIC
    ${root}/src/profile/ini_file.cpp
    ${root}/src/profile/ini_index.cpp
  )
  add_library(pondel_portable STATIC
    ${root}/src/arguments/argument_table.cpp
    ${root}/src/messages/program_notice.cpp
    ${root}/src/messages/message_text.cpp
    ${root}/src/settings/replace_extension.cpp
    ${root}/src/settings/settings_location.cpp
    ${root}/src/settings/default_contents.cpp
    ${root}/src/settings/load_settings.cpp
    ${root}/src/dispatch/run_driver.cpp
    ${root}/src/dispatch/pattern_stage.cpp
    ${root}/src/dispatch/default_stage.cpp
    ${root}/src/dispatch/resolve_name.cpp
    ${root}/src/dispatch/argument_names.cpp
    ${root}/src/dispatch/list_entry.cpp
    ${root}/src/dispatch/get_token.cpp
    ${root}/src/dispatch/command_template.cpp
    ${root}/src/dispatch/launcher.cpp
    ${root}/src/dispatch/batch_files.cpp
    ${root}/src/dispatch/match_mask.cpp
    ${root}/src/dispatch/program_choice.cpp
    ${root}/src/dispatch/started_environment.cpp
    ${root}/src/dispatch/editor_stand_in.cpp
  )
  target_link_libraries(pondel_portable PUBLIC pondel_text)
  add_library(pondel_check_analysis STATIC
    ${root}/src/check/findings/mask_language/code_page.cpp
    ${root}/src/check/findings/mask_language/machine.cpp
    ${root}/src/check/findings/mask_language/alphabet.cpp
    ${root}/src/check/findings/mask_language/trie.cpp
    ${root}/src/check/findings/mask_language/node_store.cpp
    ${root}/src/check/findings/mask_language/search.cpp
    ${root}/src/check/findings/mask_language/questions.cpp
    ${root}/src/check/explain/mask_visits.cpp
    ${root}/src/check/findings/nearest_name.cpp
    ${root}/src/check/findings/settings_lines.cpp
    ${root}/src/check/pondel_beside.cpp
    ${root}/src/check/program_search.cpp
  )
  target_link_libraries(pondel_check_analysis PUBLIC pondel_portable pondel_profile)
  foreach(library pondel_text pondel_profile pondel_portable pondel_check_analysis)
    target_include_directories(${library} PUBLIC ${root}/src)
  endforeach()
endfunction()
