/*
 * Logs the building and freeing of constants objects, with the class name given.
 */
#include "uChartsConsts.h"

#include "Log/CodeSite.h"

void ChartsConstsNoteLife(const char *ClassName, bool Built) {
    CodeSite().Send(Built ? QStringLiteral("Charts constants built")
                          : QStringLiteral("Charts constants freed"),
                    ClassName);
}
