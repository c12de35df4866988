# Writes the metainfo from its template: the version, and, once the project has a public address,
# its homepage and the screenshots kept in dist/schermate/ (appstream takes a screenshot only by its
# URL, so they are to be published there beside the homepage). Without an address neither is
# written: no placeholder host is ever shipped.
#   cmake -DMODELLO=template -DSCHERMATE=schermate.xml -DUSCITA=file -DVERSIONE=1.0 [-DINDIRIZZO=https://...]
#         -P metainfo.cmake
file(READ ${MODELLO} testo)
set(blocco "")
if(INDIRIZZO)
  string(REGEX REPLACE "/+$" "" INDIRIZZO "${INDIRIZZO}")
  file(READ ${SCHERMATE} blocco)
  string(CONFIGURE "${blocco}" blocco @ONLY)
endif()
string(REPLACE "@TESMI_INDIRIZZO_METAINFO@\n" "${blocco}" testo "${testo}")
set(PROJECT_VERSION ${VERSIONE})
string(CONFIGURE "${testo}" testo @ONLY)
file(WRITE ${USCITA} "${testo}")
