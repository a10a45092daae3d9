/*
 * Lets the user tick which stored cards of one person to print and prints the front and back of
 * each ticked card side by side. The options window gathers insurance, license and additional card
 * pictures into a memory table, where a mouse press flips the tick of a row. Print copies that
 * table into the report's own table of the same layout, so the report works on its own rows. The
 * report then drops the unticked rows and fills one band per card. A change of person takes two
 * steps, SetPatientID and then LoadCards, because setting the person alone leaves the old rows in
 * place.
 */
#include "uPatientLicenseAndInsuranceCard.h"
#include "uMainReports.h"

#include "uDBImageFrame.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTReportOptionsOptions.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmPatientLicenseAndInsuranceCard, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmPatientLicenseAndInsuranceCardOptions, TfrmZOLTReportOptions)

namespace {

// For texts shown to the user. Card types, field names and component names stay outside it,
// because code compares them or looks them up by their exact spelling.
QString CardText(const char *Source) {
    return QCoreApplication::translate("uPatientLicenseAndInsuranceCard", Source);
}

constexpr double CardWidth = 3.375;
constexpr double CardHeight = 2.125;
// A caption starts at 1/48 and is 0.17 tall, so it ends near 0.191, just above PictureTop at 5/24,
// about 0.208. Enlarging the caption means moving PictureTop as well.
constexpr double CaptionTop = 1.0 / 48;
constexpr double PictureTop = 5.0 / 24;

// The cards table of the options window and of the report.
TMemDataSet *NewCardsTable(TComponent *Owner) {
    // Both windows build their table here, and CopyCards relies on that: it looks up each field of
    // the report's table by name in the table of the options window.
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(QStringLiteral("memAllCards"));
    Table->AddField(QStringLiteral("CardName"), TFieldType::ftString, 50);
    // Ten characters is exactly the length of "Additional", the longest type LoadCards stores. A
    // longer type name needs a wider field.
    Table->AddField(QStringLiteral("CardType"), TFieldType::ftString, 10);
    Table->AddField(QStringLiteral("CardSelected"), TFieldType::ftBoolean);
    Table->AddField(QStringLiteral("OrderID"), TFieldType::ftInteger);
    Table->AddField(QStringLiteral("CardFront"), TFieldType::ftBlob);
    Table->AddField(QStringLiteral("CardBack"), TFieldType::ftBlob);
    Table->CreateDataSet();
    return Table;
}

TQRLabel *NewCaption(TQRCustomBand *Band, const char *Name, double Left) {
    auto *Label = new TQRLabel(Band);
    Label->SetName(QLatin1String(Name));
    Label->Left = Left;
    Label->Top = CaptionTop;
    Label->Width = CardWidth;
    Label->Height = 0.17;
    return Label;
}

TQRImage *NewPicture(TQRCustomBand *Band, const char *Name, double Left) {
    auto *Image = new TQRImage(Band);
    Image->SetName(QLatin1String(Name));
    Image->Left = Left;
    Image->Top = PictureTop;
    Image->Stretch = true;
    return Image;
}

// The captions of a card's two sides by its type.
std::pair<QString, QString> SideCaptions(const QString &Type, const QString &Name, int OrderID) {
    const QString Back = QStringLiteral(" (Back)");
    // The license front carries the bare name. LoadCards stores no back for a license, so ShowSide
    // switches the back caption off.
    if (Type == QLatin1String("License"))
        return {Name, Type + QStringLiteral(" - ") + Name + Back};
    // Type "Insurance", name "Plan A" and order 2 give "Insurance #2 - Plan A (Front)" and the
    // same with "(Back)"; type "Additional" with name "Library" gives "Additional - Library
    // (Front)". OrderID matters for insurance only. The name is inserted last, so a percent sign
    // within it is not taken for a placeholder.
    const QString Stem = Type == QLatin1String("Insurance")
                             ? QStringLiteral("Insurance #%1 - %2").arg(OrderID).arg(Name)
                             : Type + QStringLiteral(" - ") + Name;
    return {Stem + QStringLiteral(" (Front)"), Stem + Back};
}

// One side: a decodable picture with its caption, a note where the picture cannot be read,
// or nothing without one.
void ShowSide(TQRLabel *Caption, TQRImage *Image, TQRLabel *Note, const QByteArray &Data,
              const QString &Text) {
    // The same controls serve every card, so each call sets the state of all three again;
    // otherwise a picture or note from the previous card would stay visible.
    Caption->Enabled = !Data.isEmpty();
    Caption->Caption = Text;
    Image->Enabled = false;
    Note->Enabled = false;
    if (Data.isEmpty())
        return;
    try {
        // Called only for its exception: data that cannot be decoded throws here, before it
        // reaches the image control. The image then stays disabled and the note takes its place,
        // while the caption still names the card.
        DecodeDBImage(Data);
        Image->Picture()->SetData(Data);
        Image->Enabled = true;
    } catch (const EInvalidGraphic &) {
        Note->Enabled = true;
    }
}

} // namespace

// ---- the report

TfrmPatientLicenseAndInsuranceCard::TfrmPatientLicenseAndInsuranceCard(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , FOptions(std::make_unique<TPatientLicenseAndInsuranceCardOptionSet>()) {
    // A person without cards, or with every card unticked, still gets a report, as CheckValidity
    // asks only for a person.
    qrpReport->PrintIfEmpty = true;
    memAllCards = NewCardsTable(this);
    // The cards print through the sub-detail band below, so the main detail band takes no height.
    DetailBand1->Height = 0;
    bndCards = new TQRSubDetail(qrpReport);
    bndCards->SetName(QStringLiteral("bndCards"));
    bndCards->DataSet = memAllCards;
    // The front runs from about 0.042 to 3.417, so starting the back at 3.78 leaves a gap of about
    // 0.36 between the two pictures.
    constexpr double BackLeft = 3.78;
    lblImage1 = NewCaption(bndCards, "lblImage1", 1.0 / 24);
    imgImage1 = NewPicture(bndCards, "imgImage1", 1.0 / 24);
    lblNote1 = NewCaption(bndCards, "lblNote1", 1.0 / 24);
    lblImage2 = NewCaption(bndCards, "lblImage2", BackLeft);
    imgImage2 = NewPicture(bndCards, "imgImage2", BackLeft);
    lblNote2 = NewCaption(bndCards, "lblNote2", BackLeft);
    // NewCaption puts the notes at caption height; they move down to where the unreadable picture
    // would have stood, so that they do not cover the caption.
    for (TQRLabel *Note : {lblNote1, lblNote2}) {
        Note->Top = PictureTop;
        Note->Caption = CardText("The picture could not be read.");
    }
    for (TQRImage *Image : {imgImage1, imgImage2}) {
        Image->Width = CardWidth;
        Image->Height = CardHeight;
    }
    bndCards->Height = CardHeight + PictureTop + CaptionTop;
    bndCards->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) {
        bndCardsBeforePrint(Sender, Print);
    };
    bndSpacer = new TQRChildBand(qrpReport);
    bndSpacer->SetName(QStringLiteral("bndSpacer"));
    bndSpacer->ParentBand = bndCards;
    bndSpacer->Height = 1.0 / 6;
}

TfrmPatientLicenseAndInsuranceCard::~TfrmPatientLicenseAndInsuranceCard() = default;

// Replaces the report's rows with all rows of Cards, ticked or not; bndCardsBeforePrint does the
// filtering. The walk moves the cursor of Cards, which is the table behind the grid, so controls
// are disabled meanwhile and the bookmark puts the user's row back.
void TfrmPatientLicenseAndInsuranceCard::CopyCards(TDataSet &Cards) {
    memAllCards->EmptyDataSet();
    const TBookmark Mark = Cards.GetBookmark();
    Cards.DisableControls();
    for (Cards.First(); !Cards.Eof(); Cards.Next()) {
        memAllCards->Append();
        for (TField *Field : memAllCards->Fields())
            Field->SetValue(Cards.FieldByName(Field->FieldName())->Value());
        memAllCards->Post();
    }
    Cards.GotoBookmark(Mark);
    Cards.EnableControls();
}

void TfrmPatientLicenseAndInsuranceCard::bndCardsBeforePrint(TQRCustomBand *, bool &PrintBand) {
    const auto Field = [this](const char *Name) {
        return memAllCards->FieldByName(QLatin1String(Name));
    };
    // Runs for each row of memAllCards. An unticked card is suppressed before its pictures are
    // decoded.
    PrintBand = Field("CardSelected")->AsBoolean();
    if (!PrintBand)
        return;
    const auto [Front, Back] =
        SideCaptions(Field("CardType")->AsString(), Field("CardName")->AsString(),
                     Field("OrderID")->AsInteger());
    ShowSide(lblImage1, imgImage1, lblNote1, Field("CardFront")->AsBytes(), Front);
    ShowSide(lblImage2, imgImage2, lblNote2, Field("CardBack")->AsBytes(), Back);
    // Both frames are 2.125 tall, which gives 2.125 + 0.208 + 0.021, about 2.354. A side without a
    // picture keeps its frame height, so the band does not shrink.
    bndCards->Height = std::max(imgImage1->Height, imgImage2->Height) + PictureTop + CaptionTop;
}

// ---- the options window

TfrmPatientLicenseAndInsuranceCardOptions::TfrmPatientLicenseAndInsuranceCardOptions(
    TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(CardText("License and Insurance Card(s)"));
    SetHelpContext(1007);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("License and Insurance Card"));
    ZOLTReportOptionsOptions->SetLogEntry(CardText("License and Insurance Card"));
    SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbPrint, TZOLTReportOptionsButton::orbPreview,
         TZOLTReportOptionsButton::orbCancel, TZOLTReportOptionsButton::orbHelp}));
    auto *Group = new QGroupBox(CardText("Selected Person and Cards"), this);
    Group->setObjectName(QStringLiteral("grpPersonAndCards"));
    Group->setGeometry(8, 8, 440, 330);
    auto *Layout = new QVBoxLayout(Group);
    auto *PersonRow = new QHBoxLayout;
    PersonRow->addWidget(new QLabel(CardText("Patient / Non-Patient"), Group));
    bedPatientID = new TZOLTButtonEdit(this);
    bedPatientID->SetName(QStringLiteral("bedPatientID"));
    bedPatientID->setParent(Group);
    // Held in a member because the click handler below uses it long after the constructor has
    // returned.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    bedPatientID->OnButtonClick = [this] { SelectPatient(this, FPatientReceiver.get()); };
    PersonRow->addWidget(bedPatientID, 1);
    Layout->addLayout(PersonRow);
    lblNoPerson = new QLabel(CardText("No Patient / Non-Patient selected."), Group);
    lblNoPerson->setObjectName(QStringLiteral("lblNoPerson"));
    lblNoCards = new QLabel(
        CardText("There are no cards available for the Patient / Non-Patient selected."), Group);
    lblNoCards->setObjectName(QStringLiteral("lblNoCards"));
    lblNoCards->setWordWrap(true);
    Layout->addWidget(lblNoPerson);
    Layout->addWidget(lblNoCards);

    memAllCards = NewCardsTable(this);
    dsrAllCards = new TDataSource(this);
    dsrAllCards->SetDataSet(memAllCards);
    grdCards = new TdxDBGrid(this);
    grdCards->setParent(Group);
    grdCards->setObjectName(QStringLiteral("grdCards"));
    // The grid's own editing is off; ticks change only through eventFilter, which is why the
    // filter is installed on the viewport, where the mouse presses arrive.
    grdCards->SetOption(TDBGridOption::gopEditing, false);
    TDBGridColumn *Selected = grdCards->CreateColumn(QStringLiteral("CardSelected"));
    Selected->SetCaption(CardText("Selected"));
    Selected->SetKind(TDBGridColumnKind::gckCheck);
    Selected->SetWidth(60);
    for (const auto &[Field, Caption] :
         {std::pair{"CardName", CardText("Card Name")}, std::pair{"CardType", CardText("Type")}}) {
        TDBGridColumn *Column = grdCards->CreateColumn(QLatin1String(Field));
        Column->SetCaption(Caption);
        Column->SetReadOnly(true);
    }
    grdCards->SetDataSource(dsrAllCards);
    grdCards->viewport()->installEventFilter(this);
    Layout->addWidget(grdCards, 1);
    // Enlarges the window to at least 590 x 350 and leaves a larger size alone.
    resize(std::max(width(), 590), std::max(height(), 350));

    // All three queries name their parameter "patientid", which lets LoadCards set it in one loop.
    // This one also has the date parameter that comes with GenHistDateSQL.
    qryInsCards = new TZOLTAbstractQuery(this);
    qryInsCards->SetName(QStringLiteral("qryInsCards"));
    // Current as the coverage rules have it: started by today and not ended before it.
    qryInsCards->SQL()->SetText(
        QStringLiteral("SELECT patinsli.orderid, patins.insurancecardfront, "
                       "patins.insurancecardback, inscomp.insurancename FROM PATINSHI\n"
                       "INNER JOIN patinsli ON (patinsli.patientinsurancehistoryid = "
                       "patinshi.patientinsurancehistoryid)\n"
                       "INNER JOIN patins ON (patins.patientinsuranceid = "
                       "patinsli.patientinsuranceid)\n"
                       "INNER JOIN inscomp ON (inscomp.insuranceid = patins.insuranceid)\n"
                       "WHERE patinshi.patientid = :patientid AND ") +
        GenHistDateSQL(QStringLiteral("patinshi.startdate"), QStringLiteral("patinshi.enddate")) +
        QStringLiteral("\nORDER BY patinsli.orderid"));
    qryLicense = new TZOLTAbstractQuery(this);
    qryLicense->SetName(QStringLiteral("qryLicense"));
    qryLicense->SQL()->SetText(
        QStringLiteral("SELECT DriversLicenseScan FROM PATIENTS\nWHERE PatientID = :patientid"));
    qryAdditionalCards = new TZOLTAbstractQuery(this);
    qryAdditionalCards->SetName(QStringLiteral("qryAdditionalCards"));
    qryAdditionalCards->SQL()->SetText(
        QStringLiteral("SELECT PatCardName, PatCardFront, PatCardBack FROM PATCARDS\n"
                       "WHERE PatientID = :patientid"));
    // Comes last because it writes to the button edit and both notes and may read the record
    // count, so all of these must exist.
    SetPatientID(0);
}

TfrmPatientLicenseAndInsuranceCardOptions::~TfrmPatientLicenseAndInsuranceCardOptions() = default;

// Zero means no person. Only the text and the notes change here; the card rows stay as they were
// until LoadCards runs.
void TfrmPatientLicenseAndInsuranceCardOptions::SetPatientID(int Value) {
    FPatientID = Value;
    if (Value != 0) {
        QString Name;
        QString Number;
        LookupPatientNameAndNumber(nullptr, Value, Name, Number);
        bedPatientID->SetText(Number + QStringLiteral(" - ") + Name);
    } else {
        bedPatientID->SetText(CardText("No Person Selected"));
    }
    UpdateNotes();
}

void TfrmPatientLicenseAndInsuranceCardOptions::UpdateNotes() {
    // At most one note shows: with ID 0 the first, with ID 12 and no rows the second, with ID 12
    // and two rows neither.
    lblNoPerson->setVisible(FPatientID <= 0);
    lblNoCards->setVisible(FPatientID > 0 && memAllCards->RecordCount() == 0);
}

void TfrmPatientLicenseAndInsuranceCardOptions::OpenDataSets() {
    TfrmZOLTReportOptions::OpenDataSets();
    LoadCards();
}

void TfrmPatientLicenseAndInsuranceCardOptions::ZOLTSearchSelectResult(TForm *, const Variant &ID,
                                                                       bool, TZOLTSearchCancel &) {
    SetPatientID(ID.AsInteger());
    // Must follow SetPatientID, since it reads FPatientID. It also refreshes the notes, which
    // SetPatientID has just set by the previous person's rows.
    LoadCards();
}

// Rebuilds the table from the database: insurance cards by their order number, then the license,
// then the additional cards. Every card starts ticked, so reloading discards the user's choices.
// Without a person the table ends up empty.
void TfrmPatientLicenseAndInsuranceCardOptions::LoadCards() {
    memAllCards->DisableControls();
    memAllCards->EmptyDataSet();
    const auto Add = [this](const QString &Name, const char *Type, const QByteArray &Front,
                            const QByteArray &Back, const Variant &OrderID) {
        // A card with neither side stored gets no row, so a person whose records hold no pictures
        // counts as having no cards.
        if (Front.isEmpty() && Back.isEmpty())
            return;
        memAllCards->Append();
        // Cut to the 50 characters that the CardName field holds.
        memAllCards->FieldByName(QStringLiteral("CardName"))->SetAsString(Name.left(50));
        memAllCards->FieldByName(QStringLiteral("CardType"))->SetAsString(QLatin1String(Type));
        memAllCards->FieldByName(QStringLiteral("CardSelected"))->SetAsBoolean(true);
        memAllCards->FieldByName(QStringLiteral("OrderID"))->SetValue(OrderID);
        if (!Front.isEmpty())
            memAllCards->FieldByName(QStringLiteral("CardFront"))->SetAsBytes(Front);
        if (!Back.isEmpty())
            memAllCards->FieldByName(QStringLiteral("CardBack"))->SetAsBytes(Back);
        memAllCards->Post();
    };
    const auto Bytes = [](TDataSet *Data, const char *Name) {
        return Data->FieldByName(QLatin1String(Name))->AsBytes();
    };
    if (FPatientID > 0) {
        // The queries are closed first so that each one opens afresh with the new person's ID.
        for (TZOLTAbstractQuery *Query : {qryInsCards, qryLicense, qryAdditionalCards}) {
            Query->Close();
            Query->ParamByName(QStringLiteral("patientid"))->SetAsInteger(FPatientID);
        }
        // Today's date decides which insurance history counts as current.
        qryInsCards->ParamByName(QLatin1String(HistDateParam))->SetAsDate(Date());
        qryInsCards->Open();
        for (; !qryInsCards->Eof(); qryInsCards->Next())
            Add(qryInsCards->FieldByName(QStringLiteral("InsuranceName"))->AsString(), "Insurance",
                Bytes(qryInsCards, "InsuranceCardFront"), Bytes(qryInsCards, "InsuranceCardBack"),
                Variant(qryInsCards->FieldByName(QStringLiteral("OrderID"))->AsInteger()));
        qryLicense->Open();
        // At most one row is read, as the query selects by person. The scan goes in as the front;
        // the empty Variant leaves the card without an order number.
        if (!qryLicense->Eof())
            Add(CardText("Driver's License"), "License", Bytes(qryLicense, "DriversLicenseScan"),
                QByteArray(), Variant());
        qryAdditionalCards->Open();
        for (; !qryAdditionalCards->Eof(); qryAdditionalCards->Next())
            Add(qryAdditionalCards->FieldByName(QStringLiteral("PatCardName"))->AsString(),
                "Additional", Bytes(qryAdditionalCards, "PatCardFront"),
                Bytes(qryAdditionalCards, "PatCardBack"), Variant());
        for (TZOLTAbstractQuery *Query : {qryInsCards, qryLicense, qryAdditionalCards})
            Query->Close();
    }
    memAllCards->First();
    memAllCards->EnableControls();
    // Has to wait until the rows are in, because the "no cards" note depends on their count.
    UpdateNotes();
}

bool TfrmPatientLicenseAndInsuranceCardOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // Only a missing person stops the run here; a person without cards passes.
    if (FPatientID <= 0) {
        IssueAtControl(bedPatientID, CardText("Problem"),
                       CardText("No Patient / Non-Patient Selected"),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmPatientLicenseAndInsuranceCardOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The application is the owner, not this window. Until PrintReport is reached, a failure while
    // filling the report releases it and passes the exception on.
    auto *Report = TfrmZOLTForm::Create<TfrmPatientLicenseAndInsuranceCard>(&Application());
    try {
        Report->FOptions->Preview = Preview;
        Report->qrpReport->ReportTitle = bedPatientID->Text();
        Report->CopyCards(*memAllCards);
    } catch (...) {
        Report->Release();
        throw;
    }
    Report->PrintReport(Preview);
}

bool TfrmPatientLicenseAndInsuranceCardOptions::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched != grdCards->viewport() || Event->type() != QEvent::MouseButtonPress)
        return TfrmZOLTReportOptions::eventFilter(Watched, Event);
    // Any button inside "Selected" ticks or unticks the row pressed on.
    const QModelIndex At =
        grdCards->indexAt(static_cast<QMouseEvent *>(Event)->position().toPoint());
    // A press outside the tick column or below the last row is not consumed, so the grid still
    // handles it as usual.
    if (!At.isValid() || grdCards->Columns(At.column())->FieldName() != u"CardSelected")
        return false;
    bool Handled = false;
    Guarded([&] {
        // Records gives a position counted from 0 while SetRecNo counts from 1, so position 2
        // becomes record 3. The cursor has to move first, because Edit works on the current
        // record.
        memAllCards->SetRecNo(grdCards->Records(At.row()) + 1);
        TField *Ticked = memAllCards->FieldByName(QStringLiteral("CardSelected"));
        memAllCards->Edit();
        Ticked->SetAsBoolean(!Ticked->AsBoolean());
        memAllCards->Post();
        // Set only after the Post, so the press is swallowed only when the tick has really
        // changed.
        Handled = true;
    });
    return Handled;
}

namespace {

// The key under which the options window is registered; registering and unregistering must use the
// same value.
constexpr char CardsItem[] = "A301B9A3868C4915B3A596F7CCB2F413";

const TZOLTPlugInRegistrar PatientCardsOptionsRegistrar(
    [] {
        RegisterMainReportOptions(
            QLatin1String(CardsItem),
            {TfrmZOLTReportOptions::ClassOf<TfrmPatientLicenseAndInsuranceCardOptions>(),
             [](TfrmZOLTReportOptions *Form, int PatientID, const QString &) {
                 // A form of another class is left alone. Only the person is set here; the cards
                 // are loaded by OpenDataSets.
                 if (auto *Cards = dynamic_cast<TfrmPatientLicenseAndInsuranceCardOptions *>(Form))
                     Cards->SetPatientID(PatientID);
             }});
    },
    [] { UnregisterMainReportOptions(QLatin1String(CardsItem)); });

} // namespace
