/*
 * Tells the shared lookup frame which data set to load: the string-keyed vaccine list.
 */
#include "uVaccineSelectDataFrame.h"

KV_DEFINE_CLASS(TVaccineSelectDataFrame, TZOLTSelectDataFrame)

TVaccineSelectDataFrame::TVaccineSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}

TVaccineSelectDataFrame::~TVaccineSelectDataFrame() = default;

QString TVaccineSelectDataFrame::DataID() const {
    return QStringLiteral("Vaccines");
}
