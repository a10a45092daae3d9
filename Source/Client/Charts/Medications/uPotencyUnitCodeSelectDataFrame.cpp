/*
 * Gives the select frame base its two answers for this lookup: the data ID to load, and that its
 * keys are text, not integers.
 */
#include "uPotencyUnitCodeSelectDataFrame.h"

KV_DEFINE_CLASS(TPotencyUnitCodeSelectDataFrame, TZOLTSelectDataFrame)

TPotencyUnitCodeSelectDataFrame::TPotencyUnitCodeSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}

TPotencyUnitCodeSelectDataFrame::~TPotencyUnitCodeSelectDataFrame() = default;

QString TPotencyUnitCodeSelectDataFrame::DataID() const {
    return QStringLiteral("POTENCYUNITCODES");
}

bool TPotencyUnitCodeSelectDataFrame::IsInteger() const {
    return false;
}
