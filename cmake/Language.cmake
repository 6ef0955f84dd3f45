# Translation catalogs: po/<language>.po is compiled with msgfmt (Debian
# package gettext) into Language/<language>/language.mo beside the program,
# where the program's catalog loader looks for them.  The folder names are
# the toolkit's names of the languages ("de", "zh_CN", "zh_TW").
set(LANGUAGE_STAGE_DIR ${TARNLY_STAGE_BIN}/Language)
set(LANGUAGE_TEMPLATE ${PROJECT_SOURCE_DIR}/po/tarnly.pot)
file(MAKE_DIRECTORY ${LANGUAGE_STAGE_DIR})

file(GLOB LANGUAGE_PO_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(LANGUAGE_CATALOGS)
find_program(MSGFMT msgfmt REQUIRED)
foreach(po IN LISTS LANGUAGE_PO_FILES)
  get_filename_component(language ${po} NAME_WE)
  set(mo ${LANGUAGE_STAGE_DIR}/${language}/language.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LANGUAGE_STAGE_DIR}/${language}
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${language} catalog"
    VERBATIM)
  list(APPEND LANGUAGE_CATALOGS ${mo})
endforeach()
add_custom_target(language_catalogs ALL DEPENDS ${LANGUAGE_CATALOGS})

install(DIRECTORY ${LANGUAGE_STAGE_DIR} DESTINATION ${TARNLY_INSTALL_DIR}/bin)

# Developers' targets, not part of the build:
#   language_template  extracts the texts marked for translation from the
#                      sources into po/tarnly.pot;
#   language_update    does that and merges the template into every catalog
#                      (new texts arrive untranslated, dropped ones leave).
add_custom_target(language_template
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/extract-messages.sh ${LANGUAGE_TEMPLATE}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Extracting the translation template po/tarnly.pot"
  VERBATIM)
find_program(MSGMERGE msgmerge)
find_program(MSGATTRIB msgattrib)
set(LANGUAGE_MERGE_COMMANDS)
foreach(po IN LISTS LANGUAGE_PO_FILES)
  list(APPEND LANGUAGE_MERGE_COMMANDS
    COMMAND ${MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching ${po} ${LANGUAGE_TEMPLATE}
    COMMAND ${MSGATTRIB} --no-obsolete -o ${po} ${po})
endforeach()
add_custom_target(language_update
  ${LANGUAGE_MERGE_COMMANDS}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Merging po/tarnly.pot into every catalog"
  VERBATIM)
add_dependencies(language_update language_template)
