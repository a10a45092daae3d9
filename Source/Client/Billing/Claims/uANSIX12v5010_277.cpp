/*
 * Defines the 277 claim status answer as a file type, the record classes it shares with the 276
 * request, its scrubber and the dictionary of claim status codes. The scrubber walks the records
 * once, in file order, and carries one flag from an NM1 to the REFs behind it, so it relies on the
 * order of the segments. What N3, N4 and DMG become is left to ScrubAddressOrBirthDate, which the
 * 835 and 837 scrubbers use too. The dictionary is filled in its constructor and only read
 * afterwards.
 */
#include "uANSIX12v5010_277.h"

#include "uANSIX12v5010_837.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uZOLTParamCollection.h"

#include "RTL/SysUtils.h"

#include <QFile>
#include <QStringList>

QByteArray TANSIX12v5010_277::NeedIndustryIdentifierVersion() const {
    return QByteArrayLiteral("005010X214");
}

// The request and its answer are made of the same segments.
void AddX12v5010ClaimStatusClasses(TZOLTFlatFileRecordWithIDClassList &List) {
    // A segment ID for which no class is added is dropped on reading, so a further segment needs
    // its class here, and then both sets keep it.
    AddX12v5010EnvelopeClasses(List);
    List.push_back(RecordWithIDClass<TX12v5010BHT>());
    List.push_back(RecordWithIDClass<TX12v5010REF>());
    List.push_back(RecordWithIDClass<TX12v5010NM1>());
    List.push_back(RecordWithIDClass<TX12v5010N3>());
    List.push_back(RecordWithIDClass<TX12v5010N4>());
    List.push_back(RecordWithIDClass<TX12v5010PER>());
    List.push_back(RecordWithIDClass<TX12v5010SBR>());
    List.push_back(RecordWithIDClass<TX12v5010PAT>());
    List.push_back(RecordWithIDClass<TX12v5010DMG>());
    List.push_back(RecordWithIDClass<TX12v5010DTP>());
    List.push_back(RecordWithIDClass<TX12v5010PWK>());
    List.push_back(RecordWithIDClass<TX12v5010HL>());
    List.push_back(RecordWithIDClass<TX12v5010TRN>());
    List.push_back(RecordWithIDClass<TX12v5010STC>());
    List.push_back(RecordWithIDClass<TX12v5010SVC>());
    List.push_back(RecordWithIDClass<TX12v5010AMT>());
    List.push_back(RecordWithIDClass<TX12v5010QTY>());
}

void TANSIX12v5010_277::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    AddX12v5010ClaimStatusClasses(List);
}

// -- TANSIX12v5010_277Scrubber

namespace {
// One constant for DefineParams and DoScrub: DoScrub uses what ItemByID returns without a test, so
// both must go by the same ID.
const QString ScrubProviderNamesID = QStringLiteral("ScrubProviderNames");
} // namespace

void TANSIX12v5010_277Scrubber::DefineParams() {
    TZOLTParamCollItem *Item = FParams->Add();
    Item->ID = ScrubProviderNamesID;
    Item->DisplayText = QStringLiteral("Scrub Provider Names");
    Item->ParamType = TZOLTParamCollItemType::pctBoolean;
    Item->SetValue(QStringLiteral("T"));
}

void TANSIX12v5010_277Scrubber::DoScrub() {
    // A file of another type raises here, before any record is changed.
    auto *File = FlatFileAs<TANSIX12v5010_277>();
    const bool ScrubProviders = FParams->ItemByID(ScrubProviderNamesID)->AsBoolean();
    // A patient's or subscriber's NM1 opens the loop whose REF segments identify the member;
    // the next HL closes it.
    bool MemberLoop = false;
    // HL has nothing to scrub but must stay in the list: without it the branch that closes the
    // member loop would not run.
    static const QStringList Scrubbed{QStringLiteral("NM1"), QStringLiteral("N3"),
                                      QStringLiteral("N4"),  QStringLiteral("DMG"),
                                      QStringLiteral("REF"), QStringLiteral("HL")};
    for (int i = 0; i < File->RecordCount(); ++i) {
        if (!Scrubbed.contains(File->RecordName(i)))
            continue;
        TClaimRecord *Record = File->ClaimRecord(i);
        if (ScrubAddressOrBirthDate(Record))
            continue;
        if (auto *NM1 = dynamic_cast<TX12v5010NM1 *>(Record)) {
            const QString Entity = NM1->EntityIdentifierCode()->AsString();
            // Sets all three parts, empty ones included, so that no part of the old name stays.
            const auto Name = [NM1](const char *Last, const char *First, const char *Middle) {
                NM1->NameLastOrOrganizationName()->SetAsString(QLatin1String(Last));
                NM1->NameFirst()->SetAsString(QLatin1String(First));
                NM1->NameMiddle()->SetAsString(QLatin1String(Middle));
            };
            // Set anew at each NM1, so another entity closes the loop too: a REF after NM1*QC
            // becomes TEST, one after a following NM1*85 stays as sent.
            MemberLoop = Entity == QLatin1String("QC") || Entity == QLatin1String("IL");
            if (Entity == QLatin1String("41")) {
                if (ScrubProviders)
                    Name("", "SOME OFFICE", "");
            } else if (Entity == QLatin1String("85")) {
                if (ScrubProviders)
                    Name("PROVIDER", "SOME", "M");
            } else if (MemberLoop) {
                Name("PATIENT", "SOME", "M");
                SetIfPresent(NM1->IdentificationCode(), QStringLiteral("TEST000000"));
            }
        } else if (auto *REF = dynamic_cast<TX12v5010REF *>(Record)) {
            if (MemberLoop)
                SetIfPresent(REF->ReferenceIdentification(), QStringLiteral("TEST"));
        } else if (dynamic_cast<TX12v5010HL *>(Record)) {
            MemberLoop = false;
        }
    }
}

// -- TANSIX12v5010_277ClaimStatusCodes

TANSIX12v5010_277ClaimStatusCodes::TANSIX12v5010_277ClaimStatusCodes() {
    QFile List(QStringLiteral(":/KVBilling/Claims/ClaimStatusCodes.tsv"));
    if (!List.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("TANSIX12v5010_277ClaimStatusCodes: the claim status code "
                                       "list is missing."));
    const QStringList Lines = QString::fromUtf8(List.readAll()).split(QLatin1Char('\n'));
    for (const QString &Line : Lines) {
        if (Line.isEmpty() || Line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype Tab = Line.indexOf(QLatin1Char('\t'));
        bool Ok = false;
        // A line without a tab, with nothing before the tab or with no number there leaves Ok
        // false and is passed over. For a code met twice the later text stays.
        const int Code = Tab > 0 ? Line.left(Tab).toInt(&Ok) : 0;
        if (Ok)
            FItems.insert(Code, Line.mid(Tab + 1).trimmed());
    }
}

// A code listed without a text returns an empty string; only a code that is not listed raises.
QString TANSIX12v5010_277ClaimStatusCodes::Items(int Code) const {
    const auto Found = FItems.constFind(Code);
    if (Found == FItems.constEnd())
        throw Exception(
            QStringLiteral("TANSIX12v5010_277ClaimStatusCodes: Item not found: %1").arg(Code));
    return *Found;
}

QString TANSIX12v5010_277ClaimStatusCodes::TextOf(int Code) const {
    const auto Found = FItems.constFind(Code);
    return Found == FItems.constEnd() ? QStringLiteral("Unknown status code %1").arg(Code) : *Found;
}
