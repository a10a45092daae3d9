/*
 * Turns a stored layout into a printable page and fills it from the job and from database rows.
 * The constructor loads the layout, indexes its objects by upper-case name and hooks the report's
 * events. On each run qrpReportBeforePrint arms a single detail row, and the first band then calls
 * PageBeforePrint, which a derived page can override to add its own data, for instance through
 * PrintOwnRow. Labels and check boxes are reached by name, and a name the layout lacks raises
 * instead of being skipped.
 */
#include "uPregnancyRecordPage.h"

#include "uPregnancyRecordJob.h"

#include "uUserData.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/ComponentStream.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"

#include <QFile>

KV_DEFINE_CLASS(TfrmPregnancyRecordPage, TfrmZOLTReport)

namespace {

// Data fields carry it in their tag; captions and comment boxes do not.
constexpr std::intptr_t DataFieldTag = 255;

QByteArray ACOGv5LayoutText(const QString &Layout) {
    QFile File(QStringLiteral(":/KVCharts/Pregnancy/") + Layout + QStringLiteral(".layout"));
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The page layout %1 is missing").arg(Layout));
    return File.readAll();
}

// The layout in the binary component form, converted once a run of the program: a record
// makes a page of the same layout for every seven earlier pregnancies or fifteen visits.
QByteArray ACOGv5LayoutBinary(const QString &Layout) {
    // Keyed by the layout name exactly as given. A layout that fails to load or convert raises
    // before the insert, so nothing is kept for it and the next call tries again.
    static QHash<QString, QByteArray> Converted;
    const auto Found = Converted.constFind(Layout);
    if (Found != Converted.cend())
        return *Found;
    TBytesStream Text(ACOGv5LayoutText(Layout));
    TBytesStream Binary;
    ObjectTextToBinary(Text, Binary);
    return Converted.insert(Layout, Binary.Bytes()).value();
}

} // namespace

TfrmPregnancyRecordPage::TfrmPregnancyRecordPage(TComponent *AOwner, TdatPregnancyRecordJob *AData,
                                                 const QString &Layout)
    : TfrmZOLTReport(AOwner)
    , FData(AData)
    , FLayout(Layout) {
    TBytesStream Binary(ACOGv5LayoutBinary(Layout));
    ReadComponentOfClassFromStream(Binary, qrpReport);
    const QList<TQRCustomBand *> Bands = qrpReport->Bands();
    if (Bands.isEmpty())
        throw Exception(QStringLiteral("The page layout %1 has no band").arg(Layout));
    // Only the first band triggers the filling, while the objects of all bands are indexed below.
    FBand = Bands.first();
    // The lambda calls the virtual method at print time, when the derived page is complete, so an
    // override takes effect although the hook is set in this constructor.
    FBand->BeforePrint = [this](TQRCustomBand *, bool &) { PageBeforePrint(); };
    // Hands out exactly one row per run: the first request answers true and clears the flag, the
    // second answers false and ends the report.
    qrpReport->OnNeedData = [this](TObject *, bool &MoreData) {
        MoreData = FMoreData;
        FMoreData = false;
    };
    for (TQRCustomBand *Band : Bands)
        for (TQRPrintable *Object : Band->Printables())
            FObjects.insert(Object->Name().toUpper(), Object);
}

TfrmPregnancyRecordPage::~TfrmPregnancyRecordPage() = default;

void TfrmPregnancyRecordPage::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReport::qrpReportBeforePrint(Sender, PrintReport);
    // Armed again on each run; without this a page that was previewed would have no detail row
    // left when printed afterwards.
    FMoreData = true;
}

// The class check is what makes the static_cast in Label and CheckBox valid, so the class name
// passed here must match the type cast to there.
TQRPrintable *TfrmPregnancyRecordPage::Object(const QString &Name, const char *ClassName) const {
    TQRPrintable *Found = FObjects.value(Name.toUpper());
    if (!Found || !Found->ClassInfo().InheritsFrom(QLatin1String(ClassName)))
        throw Exception(QStringLiteral("The page layout %1 has no %2 %3")
                            .arg(FLayout, QLatin1String(ClassName), Name));
    return Found;
}

TQRCustomLabel *TfrmPregnancyRecordPage::Label(const QString &Name) const {
    return static_cast<TQRCustomLabel *>(Object(Name, "TQRCustomLabel"));
}

TQRCheckBox *TfrmPregnancyRecordPage::CheckBox(const QString &Name) const {
    return static_cast<TQRCheckBox *>(Object(Name, "TQRCheckBox"));
}

void TfrmPregnancyRecordPage::SetLabel(const QString &Name, const QString &Caption) {
    Label(Name)->Caption = Caption;
}

void TfrmPregnancyRecordPage::SetCheck(const QString &Name, bool Checked) {
    CheckBox(Name)->Checked = Checked;
}

void TfrmPregnancyRecordPage::ClearFields() {
    for (TQRPrintable *Object : std::as_const(FObjects)) {
        // Fixed captions lack the tag and must keep their text, which comes from the layout and is
        // not set again.
        if (Object->Tag() != DataFieldTag)
            continue;
        if (auto *Text = dynamic_cast<TQRCustomLabel *>(Object)) {
            // Both the caption and the lines are emptied, so text left in either one cannot show
            // up in the next run.
            Text->Caption.clear();
            Text->Lines()->Clear();
        } else if (auto *Check = dynamic_cast<TQRCheckBox *>(Object)) {
            Check->Checked = false;
        }
    }
}

// Only the first character counts: "T", "true" and "Yes" are yes, while "F", "1" and an empty text
// are no. The empty test has to come first because at(0) needs a character.
bool TfrmPregnancyRecordPage::FlagIsTrue(const QString &Flag) {
    return !Flag.isEmpty() && QStringLiteral("TYty").contains(Flag.at(0));
}

QString TfrmPregnancyRecordPage::DateText(const TDataSet &Row, const QString &FieldName) {
    const TField *Field = Row.FieldByName(FieldName);
    return Field->IsNull() ? QString()
                           : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Field->AsDateTime());
}

// A stored 0 prints as "0"; only a null leaves the place blank.
QString TfrmPregnancyRecordPage::NumberText(const TDataSet &Row, const QString &FieldName) {
    const TField *Field = Row.FieldByName(FieldName);
    return Field->IsNull() ? QString() : QString::number(Field->AsInteger());
}

QString TfrmPregnancyRecordPage::Text(const TDataSet &Row, const QString &FieldName) {
    return Row.FieldByName(FieldName)->AsString();
}

QString TfrmPregnancyRecordPage::SignatureText(TdatUserData &Users, const TDataSet &Row,
                                               const QString &UserIDField,
                                               const QString &DateTimeField) {
    const TField *UserID = Row.FieldByName(UserIDField);
    // LookupUser comes last, so it is asked only for a usable key. It also has to succeed before
    // the name is built, since the lambda below reads the user from Users.qryUser.
    if (UserID->IsNull() || UserID->AsInteger() <= 0 || !Users.LookupUser(UserID->AsInteger()))
        return QString();
    const auto Name = [&Users](const char *Column) {
        return Users.qryUser->FieldByName(QLatin1String(Column))->AsString();
    };
    QString Signature = QStringLiteral("Electronically signed by: ") +
                        ZOLTLib::BuildPrettyName(QString(), Name("FIRSTNAME"), Name("MIDDLENAME"),
                                                 Name("LASTNAME"), Name("NAMESUFFIX"));
    const TField *When = Row.FieldByName(DateTimeField);
    // Used when there are no global settings; declared outside the expression so that the
    // reference below stays valid until the return.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    // A signature without its moment still names who signed.
    if (!When->IsNull())
        Signature +=
            QStringLiteral(" on ") + FormatDateTime(Format.DateTimeFormat(), When->AsDateTime());
    return Signature;
}

void TfrmPregnancyRecordPage::PageBeforePrint() {
    // Clearing goes first, as it would wipe any header label that carries the data tag.
    ClearFields();
    FillHeader();
}

// Each layout needs both labels, HEADERPATIENT and HEADERPROVIDER, since SetLabel raises when one
// is absent.
void TfrmPregnancyRecordPage::FillHeader() {
    SetLabel(QStringLiteral("HEADERPATIENT"),
             ZOLTLib::BuildName(FData->PatientFirstName, FData->PatientMiddleName,
                                FData->PatientLastName, QString()));
    SetLabel(QStringLiteral("HEADERPROVIDER"),
             FData->DoctorFullName + QStringLiteral(", ") + FData->OfficeAddress);
}

void TfrmPregnancyRecordPage::FillPatientName() {
    SetLabel(QStringLiteral("LASTNAME"), FData->PatientLastName);
    SetLabel(QStringLiteral("FIRSTNAME"), FData->PatientFirstName);
    SetLabel(QStringLiteral("MIDDLENAME"), FData->PatientMiddleName);
}

// The row's columns lead, not the labels: a column without a matching data label is passed over
// silently, unlike in SetLabel, so a layout may show just some of them.
void TfrmPregnancyRecordPage::FillFromRow(const TDataSet &Row) {
    for (int i = 0; i < Row.FieldCount(); ++i) {
        const TField *Field = Row.Fields()[i];
        TQRPrintable *Object = FObjects.value(Field->FieldName().toUpper());
        auto *Text = dynamic_cast<TQRCustomLabel *>(Object);
        // An unknown name gives a null object, for which the cast gives null too; testing Text
        // first therefore keeps Tag from being called on null.
        if (!Text || Object->Tag() != DataFieldTag)
            continue;
        Text->Caption = dynamic_cast<const TDateTimeField *>(Field)
                            ? DateText(Row, Field->FieldName())
                            : Field->AsString();
    }
}

// The table name becomes part of the SQL text because a parameter cannot stand for it. The query
// is returned closed and unbound; PrintOwnRow binds the pregnancy and opens it. The page owns it.
TZOLTAbstractQuery *TfrmPregnancyRecordPage::NewPregnancyQuery(const QString &Table) {
    auto *Query = new TZOLTAbstractQuery(this);
    Query->SetName(QStringLiteral("qry") + Table);
    Query->SQL()->SetText(
        QStringLiteral("SELECT * FROM %1 WHERE PREGNANCYID = :PregnancyID").arg(Table.toUpper()));
    return Query;
}

void TfrmPregnancyRecordPage::PrintOwnRow(TZOLTAbstractQuery &Query,
                                          const std::function<void()> &FillForm) {
    // The qualified call bypasses the virtual dispatch. A page that calls PrintOwnRow from its own
    // PageBeforePrint would otherwise end up in that override again, without end.
    TfrmPregnancyRecordPage::PageBeforePrint();
    Query.Close();
    Query.ParamByName(QStringLiteral("PregnancyID"))->SetAsString(FData->PregnancyID);
    Query.Open();
    // Closes the query on each way out, including an exception raised by FillForm.
    struct TCloseAfter {
        TZOLTAbstractQuery &Query;
        ~TCloseAfter() { Query.Close(); }
    } CloseAfter{Query};
    // FillForm sees the first row only. Without a row the page still prints, with its header and
    // empty fields.
    if (!Query.Eof())
        FillForm();
}
