/*
 * Walks the records of a 271 once, in file order, and overwrites identifying values in place with
 * fixed test text. The segment name is checked first; the record object is then handled by its
 * dynamic type. One flag carries state between segments: an NM1 sets or clears it, an HL clears
 * it, and it decides whether member IDs and REF values are replaced. The result therefore depends
 * on visiting the segments in their original order.
 */
#include "EDI/ANSI.X12.v5010.t271.Scrubber.h"

#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010_271.h"

#include <QStringList>

void TANSIX12v5010t271Scrubber::DoScrub() {
    auto *File = FlatFileAs<TANSIX12v5010_271>();
    // A subscriber's or dependent's NM1 opens the loop whose REF segments identify the member;
    // the next HL or NM1 closes it.
    bool MemberLoop = false;
    // Only the segments it changes or that close a loop are made into records.
    static const QStringList Scrubbed{
        QStringLiteral("NM1"), QStringLiteral("N3"),  QStringLiteral("N4"), QStringLiteral("DMG"),
        QStringLiteral("PER"), QStringLiteral("REF"), QStringLiteral("HL")};
    for (int i = 0; i < File->RecordCount(); ++i) {
        if (!Scrubbed.contains(File->RecordName(i)))
            continue;
        TClaimRecord *Record = File->ClaimRecord(i);
        if (auto *NM1 = dynamic_cast<TX12v5010NM1 *>(Record)) {
            // Names are replaced whatever the entity and even where blank, so a payer's name
            // becomes "Patient" too.
            NM1->NameLastOrOrganizationName()->SetAsString(QStringLiteral("Patient"));
            NM1->NameFirst()->SetAsString(QStringLiteral("Test"));
            NM1->NameMiddle()->SetAsString(QStringLiteral("T"));
            const QString Entity = NM1->EntityIdentifierCode()->AsString();
            // Assigned anew on each NM1, so an NM1 with IL turns the flag on and a following one
            // with PR turns it off.
            MemberLoop = Entity == QLatin1String("IL") || Entity == QLatin1String("03");
            if (MemberLoop && !NM1->IdentificationCode()->IsBlank())
                NM1->IdentificationCode()->SetAsString(QStringLiteral("TEST000000"));
        } else if (auto *N3 = dynamic_cast<TX12v5010N3 *>(Record)) {
            // Both lines are set without a blank check, so an N3 with one address line ends up
            // with two.
            N3->AddressInformation1()->SetAsString(QStringLiteral("Test"));
            N3->AddressInformation2()->SetAsString(QStringLiteral("Test"));
        } else if (auto *N4 = dynamic_cast<TX12v5010N4 *>(Record)) {
            // Blank elements stay blank here, so scrubbing adds none that the segment did not
            // carry.
            if (!N4->CityName()->IsBlank())
                N4->CityName()->SetAsString(QStringLiteral("Test"));
            if (!N4->PostalCode()->IsBlank())
                N4->PostalCode()->SetAsString(QStringLiteral("99999"));
        } else if (auto *DMG = dynamic_cast<TX12v5010DMG *>(Record)) {
            // A date of its own qualifier's form, so the copy still reads.
            if (!DMG->DateTimePeriod()->IsBlank())
                DMG->DateTimePeriod()->SetAsString(
                    DMG->DateTimePeriodFormatQualifier()->AsString() == QLatin1String("RD8")
                        ? QStringLiteral("19000101-19000101")
                        : QStringLiteral("19000101"));
        } else if (auto *PER = dynamic_cast<TX12v5010PER *>(Record)) {
            for (TClaimField *Number : {PER->CommunicationNumber1(), PER->CommunicationNumber2(),
                                        PER->CommunicationNumber3()})
                if (!Number->IsBlank())
                    Number->SetAsString(QStringLiteral("5555555555"));
        } else if (auto *REF = dynamic_cast<TX12v5010REF *>(Record)) {
            if (MemberLoop && !REF->ReferenceIdentification()->IsBlank())
                REF->ReferenceIdentification()->SetAsString(QStringLiteral("TEST"));
        } else if (dynamic_cast<TX12v5010HL *>(Record)) {
            MemberLoop = false;
        }
    }
}
