# Compiles one catalogue into its .mo file, refusing it when a message is left untranslated or
# marked fuzzy: the users of that language would meet English in the middle of their own.
# --check also refuses a translation whose %s do not match its English text.
# Run as: cmake -DMSGFMT=... -DPO=... -DMO=... -P CompileCatalogue.cmake
execute_process(COMMAND ${MSGFMT} --check --statistics -o ${MO} ${PO}
                RESULT_VARIABLE failed ERROR_VARIABLE statistics)
string(STRIP "${statistics}" statistics)
if(failed OR statistics MATCHES "untranslated|fuzzy")
  file(REMOVE ${MO})
  message(FATAL_ERROR "${PO}: ${statistics}\nEvery message needs its translation, none fuzzy.")
endif()
message(STATUS "${PO}: ${statistics}")
