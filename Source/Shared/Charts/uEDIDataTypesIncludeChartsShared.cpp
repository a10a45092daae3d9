/*
 * Builds the one shared list of the EMR module's EDI data types, pairing fixed IDs with translated
 * captions.
 */
#include "uEDIDataTypesIncludeChartsShared.h"

#include <QCoreApplication>

namespace {
QString EDIDataTypeCaption(const char *Text) {
    return QCoreApplication::translate("uEDIDataTypesIncludeChartsShared", Text);
}
} // namespace

// Members are initialised in the order the header declares them, so that order also decides the
// order of the AddItem calls.
TEDIDataTypesConstsCharts::TEDIDataTypesConstsCharts()
    : TZOLTConstListStr(4)
    , Lab(AddItem(QStringLiteral("130D0F2CED3C4F66B6D104185370D2E2"), EDIDataTypeCaption("Lab")))
    , EPrescribing(AddItem(QStringLiteral("84E60EB25D7C4B6186179A95469D743F"),
                           EDIDataTypeCaption("ePrescribing")))
    , MedicationHistory(AddItem(QStringLiteral("BDC082BFCFD941658AF6C05F46255766"),
                                EDIDataTypeCaption("Medication History")))
    , PrescriptionBenefits(AddItem(QStringLiteral("768760323D3A48118966D9E9EA875500"),
                                   EDIDataTypeCaption("Prescription Benefits"))) {}

TEDIDataTypesConstsCharts::~TEDIDataTypesConstsCharts() = default;

// Captions are translated once, on the first call, so a translator installed later does not change
// them.
TEDIDataTypesConstsCharts &EDIDataTypesConstsCharts() {
    static TEDIDataTypesConstsCharts Instance;
    return Instance;
}
