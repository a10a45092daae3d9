/*
 * Fills the printed pages of the postpartum record: the discharge form, the visit and the sheets
 * that continue the contacts. Before a form prints, its PageBeforePrint hands the page's query and
 * FillForm to PrintOwnRow; a contact sheet has no query and goes straight to its rows. A form
 * first takes what it can directly from the row, then sets the labels and boxes that need a
 * format, a decoded code or a test for empty. Contacts are not queried here but come from the list
 * held by the job, reached through FData.
 */
#include "uACOGPostPartumPages.h"

#include "uACOGPostPartumData.h"
#include "uPregnancyInclude.h"

#include "uUserData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/FormatUtils.h"

KV_DEFINE_CLASS(TfrmACOGPostPartum1, TfrmPregnancyRecordPage)
KV_DEFINE_CLASS(TfrmACOGPostPartum2, TfrmPregnancyRecordPage)
KV_DEFINE_CLASS(TfrmACOGPostPartumContacts, TfrmPregnancyRecordPage)

namespace {

// The cast is unchecked. It holds because each page class here accepts only a
// TdatACOGPostPartumData in its constructor; a page made for another job must not be passed in.
TdatACOGPostPartumData &PostPartumJob(const TfrmPregnancyRecordPage &Page) {
    return *static_cast<TdatACOGPostPartumData *>(Page.FData);
}

// The contacts from First on, into the rows 1 to Rows of the page.
void FillContactRows(TfrmPregnancyRecordPage &Page, int First, int Rows) {
    const QList<TPostPartumContact> &Contacts = PostPartumJob(Page).Contacts();
    // Rows count from 1 and contacts from 0, hence the - 1. With First 12 and 15 contacts, rows 1
    // to 3 take contacts 12 to 14 and the loop ends at the list's end; the remaining rows are not
    // touched.
    for (int Row = 1; Row <= Rows && First + Row - 1 < Contacts.size(); ++Row) {
        const TPostPartumContact &Contact = Contacts[First + Row - 1];
        Page.Label(QStringLiteral("lblIntContactDate%1").arg(Row))->Caption = Contact.Date;
        Page.Label(QStringLiteral("lblIntContactComment%1").arg(Row))->Caption = Contact.Comment;
    }
}

void Tick(TfrmPregnancyRecordPage &Page, const QString &Name, bool Checked) {
    Page.CheckBox(Name)->Checked = Checked;
}

// One box per code of a coded column, ticked for the code stored.
void TickCode(TfrmPregnancyRecordPage &Page, const QString &Column, const QString &Stored,
              std::initializer_list<const TZOLTConstItemStr *> Codes) {
    // Every listed box is set, not just the matching one, so a tick from an earlier fill does not
    // stay. A stored value that matches none of the codes leaves them all unticked.
    for (const TZOLTConstItemStr *Code : Codes)
        Tick(Page, Column + QLatin1Char('_') + Code->ID, Stored == Code->ID);
}

// Flags that tick their own box.
const char *const Part1Flags[] = {"DELVAGINAL",
                                  "DELVAGINALSVD",
                                  "DELVAGINALVACUUM",
                                  "DELVAGINALFORCEPS",
                                  "DELVAGINALEPISIOTOMY",
                                  "DELVAGINALLACERATIONS",
                                  "DELVAGINALVBAC",
                                  "DELCESAREAN",
                                  "DELCESAREANPRIMARY",
                                  "DELCESAREANELECTIVE",
                                  "DELCESAREANVBAC",
                                  "DELINCISION",
                                  "DELINCISIONLOWTRANSVERSE",
                                  "DELINCISIONLOWVERTICAL",
                                  "DELINCISIONCLASSICAL",
                                  "COMPNONE",
                                  "COMPHEMORRAHAGE",
                                  "COMPINFECTION",
                                  "COMPHYPERTENSION",
                                  "IMMANTID",
                                  "IMMRUBELLA",
                                  "SECDIAGASTHMA",
                                  "SECDIAGDIABETES",
                                  "SECDIAGHYPERTENSION"};

// Texts whose "OTHER" box is ticked when they say something.
const char *const Part1Others[] = {"COMPOTHER", "IMMOTHER", "SECDIAGOTHER"};

// Each name serves as the column to read and, with _NORMAL added, as the box to tick, so column
// and box must stay spelled alike.
const char *const Findings[] = {"PEBREASTS", "PEABDOMEN", "PEEXTERNALGENITALS", "PEVAGINA",
                                "PECERVIX",  "PEUTERUS",  "PEADNEXA",           "PERECTAL"};

} // namespace

void PostPartumYesNo(TfrmPregnancyRecordPage &Page, const QString &Stem, const QString &Flag) {
    // Emptiness is tested apart from the yes, so that a question nobody answered is not printed as
    // a no. For the stem PEPAPTEST the boxes are PEPAPTEST_YES and PEPAPTEST_NO.
    const bool Yes = TfrmPregnancyRecordPage::FlagIsTrue(Flag);
    Tick(Page, Stem + QStringLiteral("_YES"), Yes);
    Tick(Page, Stem + QStringLiteral("_NO"), !Flag.isEmpty() && !Yes);
}

// -- the discharge form

TfrmACOGPostPartum1::TfrmACOGPostPartum1(TComponent *AOwner, TdatACOGPostPartumData *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGPostPartum1")) {
    SetCaption(QStringLiteral("frmACOGPostPartum1"));
    qryChPrgncy = NewPregnancyQuery(QStringLiteral("ChPrgncy"));
    // Only made here; FillForm sets its PregnancyID and opens it at each print.
    qryChPrgncyPost1 = NewPregnancyQuery(QStringLiteral("ChPrgncyPost1"));
}

TfrmACOGPostPartum1::~TfrmACOGPostPartum1() = default;

void TfrmACOGPostPartum1::PageBeforePrint() {
    // FillForm reads the current row of qryChPrgncy, so it is passed along to be run while that
    // query is open rather than called directly.
    PrintOwnRow(*qryChPrgncy, [this] { FillForm(); });
}

void TfrmACOGPostPartum1::FillForm() {
    const TDataSet &Row = *qryChPrgncy;
    // The general fill goes first so that the lines below have the last word on the labels and
    // boxes they set.
    FillFromRow(Row);
    const TField *Weight = Row.FieldByName(QStringLiteral("BIRTHWEIGHT"));
    // A missing weight prints as blank instead of 0.00, which would read as a measured value; 7.5
    // prints as 7.50.
    SetLabel(QStringLiteral("BIRTHWEIGHT"),
             Weight->IsNull() ? QString() : FormatFloat(QStringLiteral("0.00"), Weight->AsFloat()));
    // An unanswered sterilization ticks neither box, as the circumcision does.
    PostPartumYesNo(*this, QStringLiteral("TUBALSTERILIZATION"), Text(Row, "TUBALSTERILIZATION"));
    const TPregnancyConsts &Consts = PregnancyConsts();
    const TPregnancyLabor &Labor = *Consts.Labor;
    TickCode(*this, QStringLiteral("LABOR"), Text(Row, "LABOR"),
             {Labor.None, Labor.Spontaneous, Labor.Induced, Labor.Augmented});
    const TPregnancyAnesthesiaTypes &Anesthesia = *Consts.AnesthesiaTypes;
    TickCode(*this, QStringLiteral("ANESTHESIA"), Text(Row, "ANESTHESIA"),
             {Anesthesia.None, Anesthesia.Local, Anesthesia.Epidural, Anesthesia.Spinal,
              Anesthesia.General, Anesthesia.Other});
    TickCode(*this, QStringLiteral("SEX"), Text(Row, "SEX"),
             {Consts.Sex->Male, Consts.Sex->Female});

    // Closing before the parameter is set makes each print read the row afresh. A pregnancy with
    // no part 1 row skips FillPart1, and the rest of the form still prints.
    qryChPrgncyPost1->Close();
    qryChPrgncyPost1->ParamByName(QStringLiteral("PregnancyID"))->SetAsString(FData->PregnancyID);
    qryChPrgncyPost1->Open();
    if (!qryChPrgncyPost1->Eof())
        FillPart1(*qryChPrgncyPost1);
    qryChPrgncyPost1->Close();

    // Kept outside the part 1 test, because the contacts come from the job and are due even when
    // there is no part 1 row.
    FillContactRows(*this, 0, TdatACOGPostPartumData::ContactsOnForm);
}

void TfrmACOGPostPartum1::FillPart1(const TDataSet &Row) {
    FillFromRow(Row);
    for (const char *Column : Part1Flags)
        SetCheck(QLatin1String(Column), FlagIsTrue(Text(Row, Column)));
    // These columns hold free text, not a flag, so the presence of text is what ticks the box:
    // anything written in COMPOTHER ticks COMPOTHER_YES.
    for (const char *Column : Part1Others)
        SetCheck(QLatin1String(Column) + QStringLiteral("_YES"), !Text(Row, Column).isEmpty());
    PostPartumYesNo(*this, QStringLiteral("NEOCIRCUMSIZED"), Text(Row, "NEOCIRCUMSIZED"));
    const TPregnancyConsts &Consts = PregnancyConsts();
    const TPregnancyPostpartumDisposition &Disposition = *Consts.Disposition;
    TickCode(*this, QStringLiteral("NEODISPOSITION"), Text(Row, "NEODISPOSITION"),
             {Disposition.HomeWithMother, Disposition.Transfer, Disposition.StillBirth,
              Disposition.InHospital, Disposition.NeonatalDeath, Disposition.Other});
    TickCode(*this, QStringLiteral("MIFEEDINGMETHOD"), Text(Row, "MIFEEDINGMETHOD"),
             {Consts.Feeding->Breast, Consts.Feeding->Bottle});
    TdatUserData Users;
    SetLabel(QStringLiteral("SIGNEDUSERID"),
             SignatureText(Users, Row, "SIGNEDUSERID", "SIGNEDDATETIME"));
}

// -- the postpartum visit

TfrmACOGPostPartum2::TfrmACOGPostPartum2(TComponent *AOwner, TdatACOGPostPartumData *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGPostPartum2")) {
    SetCaption(QStringLiteral("frmACOGPostPartum2"));
    qryChPrgncyPost2 = NewPregnancyQuery(QStringLiteral("ChPrgncyPost2"));
}

TfrmACOGPostPartum2::~TfrmACOGPostPartum2() = default;

void TfrmACOGPostPartum2::PageBeforePrint() {
    PrintOwnRow(*qryChPrgncyPost2, [this] { FillForm(); });
}

void TfrmACOGPostPartum2::FillForm() {
    const TDataSet &Row = *qryChPrgncyPost2;
    FillFromRow(Row);
    // An unanswered method is blanked here, so GetItemName is asked only about a code that was
    // stored.
    const QString Feeding = Text(Row, "FEEDINGMETHOD");
    SetLabel(QStringLiteral("FEEDINGMETHOD"),
             Feeding.isEmpty() ? QString() : PregnancyConsts().Feeding->GetItemName(Feeding));
    const QString Systolic = NumberText(Row, "PEBPSYS");
    const QString Diastolic = NumberText(Row, "PEBPDIA");
    // The slash is dropped only when both readings are missing: 120 and 80 give 120/80, 120 alone
    // gives 120/, and neither gives a blank instead of a lone slash.
    SetLabel(QStringLiteral("PEBP"), Systolic.isEmpty() && Diastolic.isEmpty()
                                         ? QString()
                                         : Systolic + QLatin1Char('/') + Diastolic);
    // The record's form has "NORMAL" for a finding left empty.
    for (const char *Column : Findings)
        SetCheck(QLatin1String(Column) + QStringLiteral("_NORMAL"), Text(Row, Column).isEmpty());
    PostPartumYesNo(*this, QStringLiteral("PEPAPTEST"), Text(Row, "PEPAPTEST"));
    // Only a YES box is set for this column, so a no and an unanswered question look the same on
    // paper.
    SetCheck(QStringLiteral("MEDICATIONSDISPENSED_YES"),
             FlagIsTrue(Text(Row, "MEDICATIONSDISPENSED")));
    TdatUserData Users;
    SetLabel(QStringLiteral("SIGNEDUSERID"),
             SignatureText(Users, Row, "SIGNEDUSERID", "SIGNEDDATETIME"));
}

// -- the contacts carried on

TfrmACOGPostPartumContacts::TfrmACOGPostPartumContacts(TComponent *AOwner,
                                                       TdatACOGPostPartumData *AData, int First)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGPostPartumContacts"))
    , FFirst(First) {
    SetCaption(QStringLiteral("frmACOGPostPartumContacts"));
}

TfrmACOGPostPartumContacts::~TfrmACOGPostPartumContacts() = default;

void TfrmACOGPostPartumContacts::PageBeforePrint() {
    // The base class's step runs before the rows are written, so that nothing it does to the page
    // can undo them.
    TfrmPregnancyRecordPage::PageBeforePrint();
    FillContactRows(*this, FFirst, TdatACOGPostPartumData::ContactsOnSheet);
}
