#include "uCurrentHealthReport.h"
#include "uChartSectionActions.h"
#include "uChartsReportParts.h"
#include "uEncounterNoteEngine.h"
#include "uMedicationData.h"

#include "uDiagnosisData.h"
#include "uEncounterData.h"
#include "uKelvaLookupQuery.h"
#include "uLogSvcClient.h"
#include "uOfficeData.h"
#include "uPatientData.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDataList.h"
#include "uZOLTDataLogTypesCommon.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTReportOptionsOptions.h"
#include "KVSvrCore_Intf.h"
#include "KVServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RichText/RVBuilder.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

KV_DEFINE_CLASS(TfrmCurrentHealthReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmCurrentHealthReportOptions, TfrmZOLTReportOptions)

namespace {

Q_LOGGING_CATEGORY(lcCurrentHealthReport, "kelva.charts.currenthealth")

QString ChrText(const char *Source) {
    return QCoreApplication::translate("uCurrentHealthReport", Source);
}

QString ChrField(TDataSet &Data, const char *Name) {
    TField *Field = Data.FindField(QLatin1String(Name));
    return Field ? Field->AsString() : QString();
}

void ChrSet(TDataSet &Data, const char *Name, const Variant &Value) {
    Data.FieldByName(QLatin1String(Name))->SetValue(Value);
}

TZOLTFormatSettings *ChrFormats() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->FormatSettings.get() : nullptr;
}

QString ChrDate(TDateTime Value) {
    if (TZOLTFormatSettings *Formats = ChrFormats())
        return Formats->FormatDate(Value);
    return DateTimeToQDateTime(Value).date().toString(QStringLiteral("MM/dd/yyyy"));
}

QString ChrPhone(const QString &Number) {
    if (TZOLTFormatSettings *Formats = ChrFormats())
        return Formats->FormatPhoneNumber(Number, QString());
    return Number;
}

// The "Items to Show" boxes: their names are the settings' items.
struct TChrBox {
    const char *Name;
    const char *Caption;
};
constexpr TChrBox ChrBoxes[] = {
    {"chkAllergies", "Allergies"},
    {"chkMedications", "Medications"},
    {"chkProblems", "Problems"},
    {"chkSocialHistory", "Social History"},
    {"chkMedicalHistory", "Medical History"},
    {"chkFamilyHistory", "Family History"},
};

} // namespace

// ---- the report

TfrmCurrentHealthReport::TfrmCurrentHealthReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , FOptions(std::make_unique<TCurrentHealthReportOptionSet>()) {
    qrpReport->ReportTitle = ChrText("Current Health Summary");
    qrpReport->PrintIfEmpty = true;
    using F = TFieldType;
    memReport = ChartsReportTable(this, "memReport", {{"PatientID", F::ftInteger}});
    qrpReport->DataSet = memReport;
    memProbs = ChartsReportTable(this, "memProbs",
                                 {{"PROBLEMID", F::ftString},
                                  {"DIAGNOSISCODEID", F::ftInteger},
                                  {"DIAGNOSISNAME", F::ftString},
                                  {"ONSETDATE", F::ftString},
                                  {"DIAGNOSISCODE", F::ftString}});
    memMeds = ChartsReportTable(this, "memMeds",
                                {{"MEDICATIONID", F::ftString},
                                 {"GROUPID", F::ftString},
                                 {"PATIENTID", F::ftInteger},
                                 {"DRUGNAME", F::ftString},
                                 {"DRUGFORM", F::ftString},
                                 {"QUANTITY", F::ftString},
                                 {"DRUGINSTRUCTIONS", F::ftString},
                                 {"REFILLS", F::ftInteger},
                                 {"ALLOWSUBSTITUTES", F::ftBoolean},
                                 {"QUANTITYUNITS", F::ftString}});
    memMeds->SetIndexFieldNames(QStringLiteral("DRUGNAME"));
    memAllergies = ChartsReportTable(this, "memAllergies",
                                     {{"ALLERGYID", F::ftString},
                                      {"ALLERGYNAME", F::ftString},
                                      {"ALLERGYREACTION", F::ftString}});
    // Ordered, so that the history reads as the Summary tab shows it.
    qryChBridge = KelvaLookup::NewQuery(
        this, "qryChBridge",
        QStringLiteral("SELECT * FROM ChBridge\n"
                       "WHERE OwnerID = :OwnerID AND PatientID = :PatientID AND BridgeType = "
                       ":BridgeType\n"
                       "ORDER BY OrderID"));
    qryChAlrgUp = KelvaLookup::NewQuery(
        this, "qryChAlrgUp", QStringLiteral("SELECT * FROM ChAlrgUp WHERE PatientID = :PatientID"));
    qryPatPhoneNumbers = KelvaLookup::NewQuery(
        this, "qryPatPhoneNumbers",
        QStringLiteral(
            "SELECT patients.patientid, patients.mainphoneid, patfone.patientphonenumberid, "
            "patfone.phonenumber, patfone.phonetype, patfone.phoneextension FROM patients\n"
            "INNER JOIN patfone ON (patfone.patientid = patients.patientid)\n"
            "WHERE patients.patientid = :PATIENTID OR patients.patientid = (SELECT "
            "responsiblepatientid FROM patients WHERE patientid = :PATIENTID2)\n"
            "ORDER BY patients.patientid, patfone.phonetype"));
    datPatientData = new TdatPatientData(this);
    datEncounterData = new TdatEncounterData(this);
    datDiagnosisData = new TdatDiagnosisData(this);
    datMedicationData = new TdatMedicationData(this);
    datOfficeData = new TdatOfficeData(this);
    FNoteEngine = new TfrmEncounterNoteEngine(this);
    if (ZOLTGlobals()) {
        TInterfacePtr<IZOLTObjMan> ObjMan;
        ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
        if (ObjMan)
            FNoteEngine->SetObjMan(ObjMan);
    }
    rvwMain = new QTextEdit(this);
    rvwMain->setObjectName(QStringLiteral("rvwMain"));
    rvwMain->setReadOnly(true);
    rvwMain->hide();

    sysReportTitleHeader->OnPrint = [this](TQRCustomLabel *, QString &Value) {
        if (!FPatient)
            return;
        Value += QStringLiteral(" - ") + BuildPatientName(*FPatient);
        if (!FPatient->BirthDate.IsNull())
            Value += ChrText(" DOB: ") + ChrDate(FPatient->BirthDate.AsDateTime());
    };
    DetailBand1->Height = 0.05;
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { FPrintHistory = true; };

    const auto Header = [this](const char *Name, const char *Caption,
                               std::initializer_list<std::pair<const char *, double>> Columns) {
        QList<std::pair<QString, double>> Captions;
        for (const auto &[Column, Left] : Columns)
            Captions << std::pair{ChrText(Column), Left};
        return ChartsReportHeader(*this, Name, ChrText(Caption), Captions, 2.0);
    };
    // Each row's cells read their fields as the row prints.
    const auto Rows =
        [this](const char *Name, TMemDataSet *Data,
               std::initializer_list<std::tuple<const char *, double, double>> Cells) {
            auto *Band = new TQRSubDetail(qrpReport);
            Band->SetName(QLatin1String(Name));
            Band->DataSet = Data;
            Band->Height = 0.2;
            Band->Stretch = true;
            QList<std::pair<TQRLabel *, QString>> Labels;
            for (const auto &[Field, Left, Width] : Cells) {
                TQRLabel *Label = AddLabel(Band, QLatin1String(Name) + QLatin1String(Field),
                                           QString(), Left, 0.02, Width);
                Label->WordWrap = true;
                Label->AutoStretch = true;
                Labels << std::pair<TQRLabel *, QString>(Label, QLatin1String(Field));
            }
            Band->BeforePrint = [Data, Labels](TQRCustomBand *, bool &) {
                for (const auto &[Label, Field] : Labels)
                    Label->Caption = Data->FieldByName(Field)->AsString();
            };
            return Band;
        };
    bndProblemsHeader =
        Header("bndProblemsHeader", " Active Problems",
               {{"Problem Name", 0.1}, {"Onset Date", 4.6}, {"Diagnosis Code", 5.9}});
    bndProblems =
        Rows("bndProblems", memProbs,
             {{"DIAGNOSISNAME", 0.1, 4.4}, {"ONSETDATE", 4.6, 1.2}, {"DIAGNOSISCODE", 5.9, 1.5}});
    bndMedicationsHeader = Header("bndMedicationsHeader", " Active Medications",
                                  {{"Drug", 0.1}, {"Instructions", 3.1}, {"Quantity", 5.9}});
    bndMedications =
        Rows("bndMedications", memMeds,
             {{"DRUGNAME", 0.1, 2.9}, {"DRUGINSTRUCTIONS", 3.1, 2.7}, {"QUANTITY", 5.9, 1.5}});
    bndAllergiesHeader =
        Header("bndAllergiesHeader", " Allergies", {{"Allergy", 0.1}, {"Reaction", 3.1}});
    bndAllergies = Rows("bndAllergies", memAllergies,
                        {{"ALLERGYNAME", 0.1, 2.9}, {"ALLERGYREACTION", 3.1, 4.3}});

    // Without a data set the history band prints once per master row; the flag keeps it so.
    bndHistory = new TQRSubDetail(qrpReport);
    bndHistory->SetName(QStringLiteral("bndHistory"));
    bndHistory->Height = 0.02;
    bndHistory->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        PrintBand = FPrintHistory;
        FPrintHistory = false;
    };
    const auto History = [this](const char *Name, const char *Caption, TQRMemo *&Memo) {
        auto *Band = new TQRChildBand(qrpReport);
        Band->SetName(QLatin1String(Name));
        Band->Height = 0.5;
        Band->Stretch = true;
        AddLabel(Band, QLatin1String(Name) + QStringLiteral("Title"), ChrText(Caption), 0, 0.05,
                 7.5, 11);
        Memo = new TQRMemo(Band);
        Memo->SetName(QStringLiteral("mmo") + QLatin1String(Name + 3));
        Memo->Left = 0.1;
        Memo->Top = 0.3;
        Memo->Width = 7.3;
        Memo->Height = 0.18;
        Memo->WordWrap = true;
        Memo->AutoStretch = true;
        return Band;
    };
    bndSocialHistory = History("bndSocialHistory", " Social History", mmoSocialHistory);
    bndFamilyHistory = History("bndFamilyHistory", " Family History", mmoFamilyHistory);
    bndMedicalHistory = History("bndMedicalHistory", " Medical History", mmoMedicalHistory);
    bndSocialHistory->ParentBand = bndHistory;
    bndFamilyHistory->ParentBand = bndSocialHistory;
    bndMedicalHistory->ParentBand = bndFamilyHistory;
}

TfrmCurrentHealthReport::~TfrmCurrentHealthReport() = default;

void TfrmCurrentHealthReport::CurrentHealthReport() {
    PrintReport(FOptions->Preview);
}

void TfrmCurrentHealthReport::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    for (TMemDataSet *Table : {memReport, memProbs, memMeds, memAllergies})
        Table->EmptyDataSet();
    memReport->Append();
    ChrSet(*memReport, "PatientID", Variant(FOptions->PatientID));
    memReport->Post();
    LoadPatient();
    LoadPhones();
    if (FOptions->ShowProblems)
        LoadProblems();
    if (FOptions->ShowAllergies)
        LoadAllergies();
    if (FOptions->ShowMedications)
        LoadMedications();
    mmoSocialHistory->Lines()->SetText(
        FOptions->ShowSocialHistory ? HistoryText(QStringLiteral("SOH")) : QString());
    mmoFamilyHistory->Lines()->SetText(
        FOptions->ShowFamilyHistory ? HistoryText(QStringLiteral("FH")) : QString());
    mmoMedicalHistory->Lines()->SetText(
        FOptions->ShowMedicalHistory ? HistoryText(QStringLiteral("SUH")) : QString());
    for (TMemDataSet *Table : {memReport, memProbs, memMeds, memAllergies})
        Table->First();
    SwitchBands();
}

void TfrmCurrentHealthReport::LoadPatient() {
    FPatient = datPatientData->GetPatient(FOptions->PatientID);
    if (!FPatient)
        throw Exception(ChrText("Patient %1 could not be found.").arg(FOptions->PatientID));
    TStrings &Description = *qrpReport->Description();
    Description.Clear();
    Description.Add(BuildPatientName(*FPatient));
    if (!FPatient->BirthDate.IsNull()) {
        const TDateTime BirthDate = FPatient->BirthDate.AsDateTime();
        Description.Add(LookupPatientAgeAndSex(BirthDate, FPatient->Sex));
        Description.Add(ChrText("DOB: ") + ChrDate(BirthDate));
    }
}

QStringList
TfrmCurrentHealthReport::PhoneLines(const std::vector<TCurrentHealthPhoneRow> &Rows, int PatientID,
                                    const std::function<QString(const QString &)> &Masked) {
    int PatientMain = 0;
    int PartyMain = 0;
    bool PatientSeen = false;
    bool PartySeen = false;
    for (const TCurrentHealthPhoneRow &Row : Rows) {
        bool &Seen = Row.PatientID == PatientID ? PatientSeen : PartySeen;
        if (!Seen) {
            Seen = true;
            (Row.PatientID == PatientID ? PatientMain : PartyMain) = Row.MainPhoneID;
        }
    }
    const int Main = PatientMain < 1 && PartyMain >= 1 ? PartyMain : PatientMain;
    QStringList Own;
    QStringList Party;
    for (const TCurrentHealthPhoneRow &Row : Rows) {
        if (Row.Number.isEmpty())
            continue;
        QString Line = Row.Type + QStringLiteral(": ") + Masked(Row.Number);
        if (!Row.Extension.isEmpty())
            Line += QStringLiteral(" x") + Row.Extension;
        const bool OfPatient = Row.PatientID == PatientID;
        if (!OfPatient)
            Line += ChrText(" (RP)");
        if (Main >= 1 && Row.PhoneID == Main)
            Line += ChrText(" (Primary)");
        (OfPatient ? Own : Party) << Line;
    }
    return Own + Party;
}

void TfrmCurrentHealthReport::LoadPhones() {
    TZOLTAbstractQuery &Query = *qryPatPhoneNumbers;
    Query.Close();
    Query.ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(FOptions->PatientID);
    Query.ParamByName(QStringLiteral("PATIENTID2"))->SetAsInteger(FOptions->PatientID);
    std::vector<TCurrentHealthPhoneRow> Rows;
    for (Query.Open(); !Query.Eof(); Query.Next()) {
        TCurrentHealthPhoneRow Row;
        Row.PatientID = Query.FieldByName(QStringLiteral("patientid"))->AsInteger();
        Row.MainPhoneID = Query.FieldByName(QStringLiteral("mainphoneid"))->AsInteger();
        Row.PhoneID = Query.FieldByName(QStringLiteral("patientphonenumberid"))->AsInteger();
        Row.Number = ChrField(Query, "phonenumber");
        Row.Type = ChrField(Query, "phonetype");
        Row.Extension = ChrField(Query, "phoneextension");
        Rows.push_back(std::move(Row));
    }
    Query.Close();
    const QStringList Lines = PhoneLines(Rows, FOptions->PatientID, &ChrPhone);
    if (Lines.isEmpty())
        return;
    TStrings &Description = *qrpReport->Description();
    Description.Add(QString());
    for (const QString &Line : Lines)
        Description.Add(Line);
}

void TfrmCurrentHealthReport::LoadProblems() {
    if (!datEncounterData->LookupProblemsByActive(FOptions->PatientID, QString()))
        return;
    TDataSet &Problems = *datEncounterData->qryProblemsByActive;
    for (; !Problems.Eof(); Problems.Next()) {
        const int DiagnosisID =
            Problems.FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger();
        const QString ProblemID = ChrField(Problems, "ProblemID");
        // A problem whose diagnosis has gone has nothing to print; say so for whoever looks.
        if (!datDiagnosisData->LookupDiagnosis(DiagnosisID)) {
            qCWarning(lcCurrentHealthReport,
                      "Current health summary of patient %d: problem %s left out, its diagnosis "
                      "%d is missing",
                      FOptions->PatientID, qUtf8Printable(ProblemID), DiagnosisID);
            continue;
        }
        TDataSet &Diagnosis = *datDiagnosisData->qryDiagCode;
        memProbs->Append();
        ChrSet(*memProbs, "PROBLEMID", Variant(ProblemID));
        ChrSet(*memProbs, "DIAGNOSISCODEID", Variant(DiagnosisID));
        ChrSet(*memProbs, "DIAGNOSISNAME", Variant(ChrField(Diagnosis, "DiagnosisCodeName")));
        ChrSet(*memProbs, "DIAGNOSISCODE", Variant(ChrField(Diagnosis, "DiagnosisCode")));
        if (TField *Onset = Problems.FieldByName(QStringLiteral("OnsetDate")); !Onset->IsNull())
            ChrSet(*memProbs, "ONSETDATE", Variant(ChrDate(Onset->AsDateTime())));
        memProbs->Post();
    }
}

void TfrmCurrentHealthReport::LoadAllergies() {
    TZOLTAbstractQuery &Updates = *qryChAlrgUp;
    Updates.Close();
    Updates.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FOptions->PatientID);
    Updates.Open();
    if (!Updates.Eof()) {
        const QString Nkda = ChrField(Updates, "NKDA").left(1).toUpper();
        if (Nkda == u"T" || Nkda == u"Y") {
            memAllergies->Append();
            ChrSet(*memAllergies, "ALLERGYNAME", Variant(ChrText("NKDA")));
            memAllergies->Post();
        }
    }
    Updates.Close();
    if (!datEncounterData->LookupAllergies(FOptions->PatientID))
        return;
    TDataSet &Allergies = *datEncounterData->qryAllergies;
    for (; !Allergies.Eof(); Allergies.Next()) {
        QString Name = ChrField(Allergies, "TRADENAME");
        if (Allergies.FieldByName(QStringLiteral("TRADENAME"))->IsNull())
            Name = Allergies.FieldByName(QStringLiteral("CATEGORYDESCRIPTIONPLURAL"))->IsNull()
                       ? ChrField(Allergies, "ALLERGYNAME")
                       : ChrField(Allergies, "CATEGORYDESCRIPTIONPLURAL");
        memAllergies->Append();
        ChrSet(*memAllergies, "ALLERGYID", Variant(ChrField(Allergies, "ALLERGYID")));
        ChrSet(*memAllergies, "ALLERGYNAME", Variant(Name));
        ChrSet(*memAllergies, "ALLERGYREACTION", Variant(ChrField(Allergies, "ALLERGYREACTION")));
        memAllergies->Post();
    }
}

QString TfrmCurrentHealthReport::QuantityText(const QString &Stored) {
    bool Number = false;
    const double Value = Stored.trimmed().toDouble(&Number);
    if (!Number || !std::isfinite(Value))
        return Stored.trimmed();
    QString Text = QString::number(std::round(Value * 10000) / 10000, 'f', 4);
    while (Text.endsWith(QLatin1Char('0')))
        Text.chop(1);
    if (Text.endsWith(QLatin1Char('.')))
        Text.chop(1);
    return Text == u"-0" ? QStringLiteral("0") : Text;
}

QString TfrmCurrentHealthReport::QuantityWithUnits(const QString &Quantity, const QString &Units) {
    if (!Quantity.isEmpty() && !Units.isEmpty())
        return Quantity + QLatin1Char(' ') + Units;
    return Quantity + Units;
}

void TfrmCurrentHealthReport::LoadMedications() {
    if (!datEncounterData->LookupMedsByActive(FOptions->PatientID, QString()))
        return;
    TDataSet &Meds = *datEncounterData->qryMedsByActive;
    for (; !Meds.Eof(); Meds.Next()) {
        QString DrugName;
        if (datMedicationData->LookupDrug(ChrField(Meds, "DRUGID")))
            DrugName = datMedicationData->TradeName();
        QString Form;
        if (datMedicationData->LookupDrugForm(ChrField(Meds, "DRUGFORMID"))) {
            Form = datMedicationData->Dosage();
            DrugName += QStringLiteral(" (") + Form + QLatin1Char(')');
        }
        QString Instructions;
        if (datMedicationData->LookupDrugInstruction(ChrField(Meds, "DRUGINSTRUCTIONSID")))
            Instructions = datMedicationData->DrugInstructions();
        const QString Units = ChrField(Meds, "QUANTITYUNITS");
        memMeds->Append();
        ChrSet(*memMeds, "MEDICATIONID", Variant(ChrField(Meds, "MEDICATIONID")));
        ChrSet(*memMeds, "GROUPID", Variant(ChrField(Meds, "GROUPID")));
        ChrSet(*memMeds, "PATIENTID", Variant(FOptions->PatientID));
        ChrSet(*memMeds, "DRUGNAME", Variant(DrugName));
        ChrSet(*memMeds, "DRUGFORM", Variant(Form));
        ChrSet(*memMeds, "QUANTITY",
               Variant(QuantityWithUnits(QuantityText(ChrField(Meds, "QUANTITY")), Units)));
        ChrSet(*memMeds, "QUANTITYUNITS", Variant(Units));
        ChrSet(*memMeds, "DRUGINSTRUCTIONS", Variant(Instructions));
        ChrSet(*memMeds, "REFILLS", Variant(ChrField(Meds, "REFILLS").toInt()));
        const QString Substitutes = ChrField(Meds, "ALLOWSUBSTITUTES").left(1).toUpper();
        ChrSet(*memMeds, "ALLOWSUBSTITUTES", Variant(Substitutes == u"T" || Substitutes == u"Y"));
        memMeds->Post();
    }
}

QString TfrmCurrentHealthReport::HistoryText(const QString &BridgeType) {
    TZOLTAbstractQuery &Bridges = *qryChBridge;
    Bridges.Close();
    Bridges.ParamByName(QStringLiteral("OwnerID"))->SetAsString(QString());
    Bridges.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FOptions->PatientID);
    Bridges.ParamByName(QStringLiteral("BridgeType"))->SetAsString(BridgeType);
    Bridges.Open();
    QString Text;
    if (!Bridges.Eof()) {
        rvwMain->clear();
        TRVDocumentBuilder Builder(*rvwMain->document(), NoteViewStyle());
        FNoteEngine->RenderBrokers(QString(), FOptions->PatientID, 0, TDateTime(), Bridges, Builder,
                                   true, nullptr, TEncNoteNavAction(), TEncNoteNavAction(), 1,
                                   nullptr);
        rvwMain->selectAll();
        Text = rvwMain->textCursor().selection().toPlainText().trimmed();
    }
    Bridges.Close();
    return Text;
}

void TfrmCurrentHealthReport::SwitchBands() {
    const std::pair<bool, std::pair<TQRCustomBand *, TQRCustomBand *>> Sections[] = {
        {FOptions->ShowProblems, {bndProblemsHeader, bndProblems}},
        {FOptions->ShowMedications, {bndMedicationsHeader, bndMedications}},
        {FOptions->ShowAllergies, {bndAllergiesHeader, bndAllergies}},
    };
    for (const auto &[Shown, Bands] : Sections) {
        Bands.first->Enabled = Shown;
        Bands.second->Enabled = Shown;
    }
    // A child of a band left out never prints, so the shown histories are chained anew.
    TQRCustomBand *Parent = bndHistory;
    for (const auto &[Shown, Band] : {std::pair{FOptions->ShowSocialHistory, bndSocialHistory},
                                      std::pair{FOptions->ShowFamilyHistory, bndFamilyHistory},
                                      std::pair{FOptions->ShowMedicalHistory, bndMedicalHistory}}) {
        Band->Enabled = Shown;
        if (Shown) {
            Band->ParentBand = Parent;
            Parent = Band;
        }
    }
    bndHistory->Enabled = Parent != bndHistory;
}

void TfrmCurrentHealthReport::TitleBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand) {
    TfrmZOLTReportGeneric::TitleBand1BeforePrint(Sender, PrintBand);
    TStrings &Lines = *mmoReportDescription->Lines();
    Lines.Add(QString());
    Lines.Add(ChrText("Office:"));
    Lines.Add(datOfficeData->GetOfficeName());
    const std::unique_ptr<TAddress> Address = datOfficeData->GetOfficePhysicalAddress();
    Lines.Add(Address->Street());
    if (!Address->Street2().isEmpty())
        Lines.Add(Address->Street2());
    // The line of the address shown: without a physical street that is the billing address.
    Lines.Add(ZOLTLib::BuildCSZ(Address->City(), Address->State(),
                                TdatOfficeData::FormatZipcode(Address->Zipcode())));
}

// ---- the options window

TfrmCurrentHealthReportOptions::TfrmCurrentHealthReportOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(ChrText("Current Health Summary Report Options"));
    SetHelpContext(1336);
    SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbPrint, TZOLTReportOptionsButton::orbPreview,
         TZOLTReportOptionsButton::orbCancel, TZOLTReportOptionsButton::orbHelp}));
    auto *Items = new QGroupBox(ChrText("Items to Show"), this);
    Items->setObjectName(QStringLiteral("grpItemsToShow"));
    Items->setGeometry(8, 8, 330, 110);
    auto *Grid = new QGridLayout(Items);
    QCheckBox **Fields[] = {&chkAllergies,     &chkMedications,    &chkProblems,
                            &chkSocialHistory, &chkMedicalHistory, &chkFamilyHistory};
    for (int I = 0; I < 6; ++I) {
        auto *Box = new QCheckBox(ChrText(ChrBoxes[I].Caption), Items);
        Box->setObjectName(QLatin1String(ChrBoxes[I].Name));
        Box->setChecked(true);
        Grid->addWidget(Box, I % 3, I / 3);
        *Fields[I] = Box;
    }
    auto *Patient = new QLabel(ChrText("Patient"), this);
    Patient->setGeometry(8, 128, 60, 22);
    bedPatientID = new TZOLTButtonEdit(this);
    bedPatientID->SetName(QStringLiteral("bedPatientID"));
    bedPatientID->setParent(this);
    bedPatientID->setGeometry(70, 128, 268, 22);
    Patient->setBuddy(bedPatientID);
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    bedPatientID->OnButtonClick = [this] { SelectPatient(this, FPatientReceiver.get()); };
    resize(std::max(width(), 470), std::max(height(), 200));
    SetPatientID(0);

    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        for (const TChrBox &Box : ChrBoxes)
            List.AddConfigItem(QLatin1String(Box.Name), true);
    });
    if (FSettings) {
        for (QCheckBox *Box : Boxes())
            Box->setChecked(FSettings->LookUp(Box->objectName())->AsBoolean());
    }
}

TfrmCurrentHealthReportOptions::~TfrmCurrentHealthReportOptions() {
    if (!FSettings)
        return;
    // The window may close after the session has gone; the boxes are then not kept.
    try {
        for (QCheckBox *Box : Boxes())
            FSettings->LookUp(Box->objectName())->SetAsBoolean(Box->isChecked());
        FSettings->WriteConfigToStorage();
    } catch (const Exception &E) {
        qCWarning(lcCurrentHealthReport, "The report's options were not kept: %s",
                  qUtf8Printable(E.Message()));
    }
}

QList<QCheckBox *> TfrmCurrentHealthReportOptions::Boxes() const {
    return {chkAllergies,     chkMedications,    chkProblems,
            chkSocialHistory, chkMedicalHistory, chkFamilyHistory};
}

void TfrmCurrentHealthReportOptions::SetPatientID(int Value) {
    FPatientID = Value;
    bedPatientID->SetText(Value > 0 ? QString::number(Value) + QStringLiteral(" - ") +
                                          LookupPatientName(Value)
                                    : LookupPatientName(Value));
}

void TfrmCurrentHealthReportOptions::Open(int PatientID, QWidget *ParentForm) {
    SetPatientID(PatientID);
    Execute(ParentForm);
}

void TfrmCurrentHealthReportOptions::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                            TZOLTSearchCancel &) {
    SetPatientID(ID.AsInteger());
}

void TfrmCurrentHealthReportOptions::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTReportOptions::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = ChrText("Current Health Summary Report");
}

bool TfrmCurrentHealthReportOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (FPatientID <= 0) {
        IssueAtControl(bedPatientID, ChrText("Problem"),
                       ChrText("There is no patient selected.  Please select a patient."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    const QList<QCheckBox *> All = Boxes();
    if (std::none_of(All.begin(), All.end(), [](QCheckBox *Box) { return Box->isChecked(); })) {
        IssueAtControl(chkAllergies, ChrText("Problem"),
                       ChrText("At least one item must be selected to print this report."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmCurrentHealthReportOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    {
        TLogSvcClient Log;
        Log.LogSvc()->AddLogEntry(ZOLTDataLogTypesCommon().Report->Generated->ID,
                                  QStringLiteral("CURRENTHEALTHSUMMARY"), QString(), FPatientID,
                                  ChrText("Current Health Summary"));
    }
    auto *Report = TfrmZOLTForm::Create<TfrmCurrentHealthReport>(&Application());
    try {
        TCurrentHealthReportOptionSet &Options = *Report->FOptions;
        Options.ShowAllergies = chkAllergies->isChecked();
        Options.ShowMedications = chkMedications->isChecked();
        Options.ShowProblems = chkProblems->isChecked();
        Options.ShowSocialHistory = chkSocialHistory->isChecked();
        Options.ShowMedicalHistory = chkMedicalHistory->isChecked();
        Options.ShowFamilyHistory = chkFamilyHistory->isChecked();
        Options.Preview = Preview;
        Options.PatientID = FPatientID;
    } catch (...) {
        Report->Release();
        throw;
    }
    Report->CurrentHealthReport();
}

// ---- the item

int TCurrentHealthReportWrapper::PatientOf(const QString &CustomStrData) {
    TStringList Lines;
    Lines.SetText(CustomStrData);
    bool Number = false;
    const int ID = Lines.Values(QStringLiteral("PATIENTID")).trimmed().toInt(&Number);
    return Number ? ID : 0;
}

void TCurrentHealthReportWrapper::Execute(const QString &CustomStrData) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmCurrentHealthReportOptions>(&Application());
    Form->Open(PatientOf(CustomStrData), nullptr);
}
