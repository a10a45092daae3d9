/*
 * Shows HL7 messages as a flat list of records and registers one format for each of the two
 * supported versions. Arrangement and row texts are common to both; a version adds its flat file
 * class, its name and the test that claims a file. Registration runs during static initialisation
 * and hands over factories, not finished formats.
 */
#include "ZOLT.HL7.EDIViewer.Include.h"

#include "EDI/ZOLT.HL7.v231.h"
#include "EDI/ZOLT.HL7.v251.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

void TZOLTHL7EDIViewerFormat::GetDisplayRecords(TZOLTFlatFile &File,
                                                IZOLTEDIViewerFrameCallback &Callback) const {
    ReportArrangement(File, Callback);
}

void TZOLTHL7EDIViewerFormat::ArrangeDisplayRecords(
    const TZOLTFlatFile &File, TZOLTEDIViewerRecordArrangement &Arrangement) const {
    // HL7 rows get no hierarchy of their own, unlike the X12 formats, which nest by HL.
    ArrangeDisplayRecordsFlat(File, Arrangement);
}

// Just the PID gets more than its name, so the other rows cost no field lookup.
QString TZOLTHL7EDIViewerFormat::DisplayRecordText(const TZOLTFlatFile &File,
                                                   int RecordIndex) const {
    const QString &Name = File.RecordName(RecordIndex);
    if (Name != QLatin1String("PID"))
        return Name;
    // Read through the record's definition: the record is not made for its row.
    const TClaimField *PatientName =
        File.RecordDefinition(RecordIndex).FieldDefinitionNamed(QStringLiteral("Patient Name"));
    // Without a "Patient Name" field the value stays empty. A definition that has the field must
    // also have its "Last Name" subfield, since the result of that lookup is used directly.
    const QByteArray Last = PatientName ? PatientName->LookupSubField(QStringLiteral("Last Name"))
                                              ->ValueIn(File.RecordText(RecordIndex))
                                        : QByteArray();
    // The trim covers the value alone: "DOE  " gives "PID: DOE", and an empty value leaves "PID:
    // ".
    return Name + QStringLiteral(": ") + Windows1252ToString(Last).trimmed();
}

TZOLTHL7v231EDIViewerFormat::TZOLTHL7v231EDIViewerFormat()
    : TZOLTHL7EDIViewerFormat(ZOLTFlatFileClass<TZOLTHL7>(),
                              TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                              QStringLiteral("HL7 v2.3.1")) {}

bool TZOLTHL7v231EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    // The count is tested first, so IsThisFormat is not called with an empty list.
    return Lines.Count() > 0 && TZOLTHL7::IsThisFormat(Lines);
}

TZOLTHL7v251EDIViewerFormat::TZOLTHL7v251EDIViewerFormat()
    : TZOLTHL7EDIViewerFormat(ZOLTFlatFileClass<TZOLTHL7v251>(),
                              TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                              QStringLiteral("HL7 v2.5.1")) {}

bool TZOLTHL7v251EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    // Has the same guard as the other version, but asks the v2.5.1 class.
    return Lines.Count() > 0 && TZOLTHL7v251::IsThisFormat(Lines);
}

namespace {
const TZOLTEDIViewerFormatRegistrar
    HL7Registrar(11, {[] { return std::make_unique<TZOLTHL7v231EDIViewerFormat>(); },
                      [] { return std::make_unique<TZOLTHL7v251EDIViewerFormat>(); }});
} // namespace
