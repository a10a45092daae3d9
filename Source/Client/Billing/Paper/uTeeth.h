#pragma once

#include "Report/ReportPages.h"

#include <QList>

// One tooth of the ADA form's chart: an outer ring, an inner ring inset by a quarter of the
// square each way, and four strokes between them at the top, bottom, left and right, so the
// five surfaces show. It keeps nothing; every tooth is drawn empty.
class TTooth {
public:
    // The tooth's items in the square (Left, Top, Side), black solid pen of PenWidth.
    static QList<TRptItem> Paint(TRptUnit Left, TRptUnit Top, TRptUnit Side, TRptUnit PenWidth = 7);
};
