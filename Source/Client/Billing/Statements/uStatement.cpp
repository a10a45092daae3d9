#include "uStatement.h"

#include "uModuleNeighbourWindows.h"
#include "uZOLTMessageBox.h"

// Stand-in until the printed statement is built.
bool StatementPatients(const TStatementPatientOptionSet &, QWidget *) {
    ZOLTShowMessage(ModuleNotAvailableYetText(QStringLiteral("Statement")));
    return false;
}
