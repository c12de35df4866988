// Test and benchmark programs run from their own folders, away from the program and its Access
// reader: they point the archive layer at the reader this build made, before anything opens an
// archive. The program itself finds the reader relative to where it runs.

#include "archive/archivio.h"

namespace {
const bool impostato = [] {
    Archivio::impostaLettoreAccess(QStringLiteral(TESMI_LETTORE_DI_PROVA));
    return true;
}();
} // namespace
