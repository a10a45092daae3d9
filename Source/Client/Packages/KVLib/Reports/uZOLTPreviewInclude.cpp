/*
 * Hands out one fixed identifier, which QStringLiteral builds at compile time.
 */
#include "uZOLTPreviewInclude.h"

QString ZOLTPreviewFastReportPlugInType() {
    return QStringLiteral("BCC48CF480E446C1866D85EE86A801A0");
}
