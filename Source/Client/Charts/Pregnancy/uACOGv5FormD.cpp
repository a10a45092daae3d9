#include "uACOGv5FormD.h"

#include "uACOGv5Data.h"

#include "uUserData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/FormatUtils.h"

KV_DEFINE_CLASS(TfrmACOGv5FormD, TfrmPregnancyRecordPage)

namespace {

// Results printed in upper case; the rest of the result columns print as stored.
const char *const UpperResults[] = {
    "ILDTYPERES",      "ILANTIBODYRES",  "ILVDRLRES",        "ILHBSAGRES", "OLPPDRES",
    "OLCHLAMYDIARES",  "OLGONORRHEARES", "OLGENETICRES",     "OLOTHERRES", "W8MSAFPRES",
    "W24DANTIBODYRES", "W24RHIGRES",     "W32ULTRASOUNDRES", "W32VDRLRES", "W32GONORRHEARES",
    "W32CHLAMYDIARES", "W32GROUPBRES"};

// Hematocrit and hemoglobin: one decimal, beside their fixed units.
const char *const HctHgbResults[] = {"ILHCTHGBRESHCT",  "ILHCTHGBRESHGB",  "W24HCTHGBRESHCT",
                                     "W24HCTHGBRESHGB", "W32HCTHGBRESHCT", "W32HCTHGBRESHGB"};

// The codes of the framed choices, as the layout names them (<column>_<code>).
const char *const BloodTypeCodes[] = {"A", "B", "C", "O", nullptr};
const char *const HivCodes[] = {"P", "N", "D", nullptr};
const char *const HgbElectrophoresisCodes[] = {"1", "2", "3", "4", "5", "6", "7", nullptr};
const char *const PapChoices[] = {"NORMAL", "ABNORMAL", "OTHER", nullptr};
const char *const AmnioticCodes[] = {"N", "A", nullptr};

} // namespace

TfrmACOGv5FormD::TfrmACOGv5FormD(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormD")) {
    SetCaption(QStringLiteral("frmACOGv5FormD"));
    boxLabComments = Label(QStringLiteral("LABCOMMENTS"));
    qryChPrgncy4 = NewPregnancyQuery(QStringLiteral("ChPrgncy4"));
}

TfrmACOGv5FormD::~TfrmACOGv5FormD() = default;

void TfrmACOGv5FormD::PageBeforePrint() {
    PrintOwnRow(*qryChPrgncy4, [this] { FillForm(); });
}

void TfrmACOGv5FormD::FrameLabel(const QString &Name, bool Framed) {
    Label(Name)->Frame()->SetAll(Framed);
}

void TfrmACOGv5FormD::ClearFields() {
    TfrmPregnancyRecordPage::ClearFields();
    // No frame of an earlier print survives into this one, with or without a row.
    const struct {
        const char *Column;
        const char *const *Codes;
    } Framed[] = {{"ILBLOODTYPERES", BloodTypeCodes},
                  {"ILHIVRES", HivCodes},
                  {"OLHGBRES", HgbElectrophoresisCodes},
                  {"ILPAPTESTRESOTHER", PapChoices}};
    for (const auto &Choices : Framed)
        for (const char *const *Code = Choices.Codes; *Code; ++Code)
            FrameLabel(QLatin1String(Choices.Column) + QLatin1Char('_') + QLatin1String(*Code),
                       false);
}

QString TfrmACOGv5FormD::FrameChoice(const TDataSet &Row, const char *Column,
                                     const char *const *Codes) {
    const QString Stored = Text(Row, Column);
    QString Framed;
    for (const char *const *Code = Codes; *Code; ++Code) {
        const bool Holds = Stored == QLatin1String(*Code);
        FrameLabel(QLatin1String(Column) + QLatin1Char('_') + QLatin1String(*Code), Holds);
        if (Holds)
            Framed = Stored;
    }
    // A code none of the choices stands for would vanish from the page: it prints as stored.
    SetLabel(QLatin1String(Column) + QStringLiteral("_OTHER"),
             Framed.isEmpty() ? Stored : QString());
    return Framed;
}

void TfrmACOGv5FormD::FillForm() {
    const TDataSet &Row = *qryChPrgncy4;
    FillFromRow(Row);
    FillPatientName();

    for (const char *Column : UpperResults)
        SetLabel(QLatin1String(Column), Text(Row, Column).toUpper());
    for (const char *Column : HctHgbResults) {
        const TField *Field = Row.FieldByName(QLatin1String(Column));
        SetLabel(QLatin1String(Column), Field->IsNull()
                                            ? QString()
                                            : FormatFloat(QStringLiteral("0.0"), Field->AsFloat()));
    }

    const QString BloodType = FrameChoice(Row, "ILBLOODTYPERES", BloodTypeCodes);
    if (!BloodType.isEmpty())
        SetLabel(QStringLiteral("ILBLOODTYPESIGN_") + BloodType, Text(Row, "ILBLOODTYPESIGN"));
    FrameChoice(Row, "ILHIVRES", HivCodes);
    FrameChoice(Row, "OLHGBRES", HgbElectrophoresisCodes);

    // Pap: normal and abnormal frame their printed choice; any other text prints framed in the
    // third place. Nothing recorded frames nothing.
    const QString Pap = Text(Row, "ILPAPTESTRESOTHER");
    const QString PapUpper = Pap.trimmed().toUpper();
    FrameLabel(QStringLiteral("ILPAPTESTRESOTHER_NORMAL"), PapUpper == QLatin1String("NORMAL"));
    FrameLabel(QStringLiteral("ILPAPTESTRESOTHER_ABNORMAL"), PapUpper == QLatin1String("ABNORMAL"));
    const bool OtherPap = !PapUpper.isEmpty() && PapUpper != QLatin1String("NORMAL") &&
                          PapUpper != QLatin1String("ABNORMAL");
    SetLabel(QStringLiteral("ILPAPTESTRESOTHER_OTHER"), OtherPap ? Pap : QString());
    FrameLabel(QStringLiteral("ILPAPTESTRESOTHER_OTHER"), OtherPap);

    // Amniotic fluid: an X under the answer; a code of neither prints as stored.
    const QString Amniotic = Text(Row, "W8AMNIOTICRES");
    bool Marked = false;
    for (const char *const *Code = AmnioticCodes; *Code; ++Code) {
        const bool Holds = Amniotic == QLatin1String(*Code);
        SetLabel(QStringLiteral("W8AMNIOTICRES_") + QLatin1String(*Code),
                 Holds ? QStringLiteral("X") : QString());
        Marked = Marked || Holds;
    }
    SetLabel(QStringLiteral("W8AMNIOTICRES_OTHER"), Marked ? QString() : Amniotic);

    TdatUserData Users;
    SetLabel(QStringLiteral("SIGNEDUSERID"),
             SignatureText(Users, Row, "SIGNEDUSERID", "SIGNEDDATETIME"));
}
