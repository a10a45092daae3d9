/*
 * Describes the vaccine, manufacturer and lot libraries as data, and holds the helpers their
 * windows share. Each record kind is a table of names, fields and captions from which the generic
 * editor and manager work, so a field change starts here. The Bind functions connect plain Qt
 * widgets to dataset fields in both directions: a data change refreshes the widget, and a user's
 * change puts the record in edit and writes the field. The remaining helpers build filters and
 * links, announce changes to open windows and write audit entries through the application's
 * globals, doing nothing when those are absent.
 */
#include "uVaccineRecordKinds.h"

#include "uKelvaRecordKind.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "RTL/Strings.h"

#include "ZOLT.Processes.Lib.h"
#include "uZOLTButtonEdit.h"

#include "UI/ThemeIcons.h"

#include "KelDBIDComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QStyle>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QCoreApplication>
#include <QDate>

namespace {

QString VkText(const char *Source) {
    return QCoreApplication::translate("uVaccineRecordKinds", Source);
}

using VkType = TFieldType;

const QString VaccineService = QStringLiteral("VaccineSvc");

// The link of a control to its field, living as long as the control.
class TControlLink : public QObject {
public:
    // The control becomes the QObject parent, so Qt deletes the link together with it. That is why
    // the Bind functions may capture a bare pointer to Link and need no cleanup.
    TControlLink(QWidget *Control, TDataSource *Source, const QString &FieldName)
        : QObject(Control) {
        Link.SetDataSource(Source);
        Link.SetFieldName(FieldName);
    }
    TFieldDataLink Link;
};

} // namespace

// Built once, on the first call, and shared by reference afterwards. The captions are translated
// at that moment, so a translator has to be installed before the first call, and a later language
// change does not reach them. The two kinds below work the same way.
const TKelvaRecordKind &VaccineRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Vaccines");
        K.DisplayName = VkText("Vaccine");
        K.ServiceName = VaccineService;
        K.KeyField = QStringLiteral("VACCINEID");
        K.EditorCaption = VkText("Vaccine");
        K.EditorTable = QStringLiteral("VaccineEditor");
        K.DatabaseTable = QStringLiteral("CHVACCINES");
        // Strings give their length; integers, floats and dates give 0. The key field comes first
        // here and in ManagerFields. Diagnosis and procedure each bring an ID plus the code and
        // name to show for it.
        K.EditorFields = {{QStringLiteral("VACCINEID"), VkType::ftString, 32, {}},
                          {QStringLiteral("VACCINENAME"), VkType::ftString, 50, {}},
                          {QStringLiteral("VACCINESHORTNAME"), VkType::ftString, 20, {}},
                          {QStringLiteral("VACCINEINACTIVE"), VkType::ftString, 1, {}},
                          {QStringLiteral("DIAGNOSISCODEID"), VkType::ftInteger, 0, {}},
                          {QStringLiteral("DIAGNOSISCODE"), VkType::ftString, 15, {}},
                          {QStringLiteral("DIAGNOSISCODENAME"), VkType::ftString, 250, {}},
                          {QStringLiteral("PROCEDURECODEID"), VkType::ftInteger, 0, {}},
                          {QStringLiteral("PROCEDURECODE"), VkType::ftString, 10, {}},
                          {QStringLiteral("PROCEDURECODENAME"), VkType::ftString, 252, {}},
                          {QStringLiteral("CVXCODE"), VkType::ftInteger, 0, {}},
                          {QStringLiteral("MAPVALUE"), VkType::ftString, 32, {}},
                          {QStringLiteral("DEFAULTVACCINEAMOUNT"), VkType::ftFloat, 0, {}},
                          {QStringLiteral("VFCELIGIBLE"), VkType::ftString, 1, {}}};
        K.ManagerCaption = VkText("Vaccine Manager");
        K.ManagerTable = QStringLiteral("VaccineManager");
        // A shorter list than the editor's: the CVX code, map value, default amount and VFC flag
        // are not fetched for the manager. Of these fields, just the name and the inactive flag
        // are given a caption.
        K.ManagerFields = {
            {QStringLiteral("VACCINEID"), VkType::ftString, 32, {}},
            {QStringLiteral("VACCINENAME"), VkType::ftString, 50, VkText("Vaccine Name")},
            {QStringLiteral("VACCINESHORTNAME"), VkType::ftString, 20, {}},
            {QStringLiteral("VACCINEINACTIVE"), VkType::ftString, 1, VkText("Inactive"), false,
             true},
            {QStringLiteral("DIAGNOSISCODEID"), VkType::ftInteger, 0, {}},
            {QStringLiteral("DIAGNOSISCODE"), VkType::ftString, 15, {}},
            {QStringLiteral("DIAGNOSISCODENAME"), VkType::ftString, 250, {}},
            {QStringLiteral("PROCEDURECODEID"), VkType::ftInteger, 0, {}},
            {QStringLiteral("PROCEDURECODE"), VkType::ftString, 10, {}},
            {QStringLiteral("PROCEDURECODENAME"), VkType::ftString, 252, {}}};
        // The flag is stored the negative way round: "T" means inactive, "F" active.
        K.ActiveField = QStringLiteral("VACCINEINACTIVE");
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &VaccineManufacturerRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("VACCINEMANUFACTURER");
        K.DisplayName = VkText("Vaccine Manufacturer");
        K.ServiceName = VaccineService;
        K.KeyField = QStringLiteral("VACCINEMANUID");
        K.EditorCaption = VkText("Vaccine Manufacturer");
        K.EditorTable = QStringLiteral("VaccineManufacturerEditor");
        K.DatabaseTable = QStringLiteral("CHVACCINEMANU");
        // The manufacturer editor repeats the lengths 100 and 3 as input limits, so they have to
        // be changed in both places.
        K.EditorFields = {{QStringLiteral("VACCINEMANUID"), VkType::ftString, 32, {}},
                          {QStringLiteral("VACCINEMANUNAME"), VkType::ftString, 100, {}},
                          {QStringLiteral("MVXCODE"), VkType::ftString, 3, {}},
                          {QStringLiteral("VACCINEMANUINACTIVE"), VkType::ftString, 1, {}}};
        K.ManagerCaption = VkText("Vaccine Manufacturer Manager");
        K.ManagerTable = QStringLiteral("VaccineManufacturerManager");
        K.ManagerFields = {{QStringLiteral("VACCINEMANUID"), VkType::ftString, 32, {}},
                           {QStringLiteral("VACCINEMANUNAME"), VkType::ftString, 100,
                            VkText("Vaccine Manufacturer Name")},
                           {QStringLiteral("MVXCODE"), VkType::ftString, 3, {}},
                           {QStringLiteral("VACCINEMANUINACTIVE"), VkType::ftString, 1,
                            VkText("Inactive"), false, true}};
        K.ActiveField = QStringLiteral("VACCINEMANUINACTIVE");
        // Set for manufacturers and lots; the vaccine kind leaves the default of TKelvaRecordKind
        // in place.
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &VaccineLotRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("VACCINELOT");
        K.DisplayName = VkText("Vaccine Lot");
        K.ServiceName = VaccineService;
        K.KeyField = QStringLiteral("VACCINELOTID");
        K.EditorCaption = VkText("Vaccine Lot");
        K.EditorTable = QStringLiteral("VaccineLotEditor");
        K.DatabaseTable = QStringLiteral("CHVACCINELOTS");
        // A lot refers to its vaccine and its manufacturer by ID and carries both names as well,
        // so they can be shown without another lookup.
        K.EditorFields = {{QStringLiteral("VACCINELOTID"), VkType::ftString, 32, {}},
                          {QStringLiteral("VACCINEID"), VkType::ftString, 32, {}},
                          {QStringLiteral("VACCINENAME"), VkType::ftString, 50, {}},
                          {QStringLiteral("VACCINEMANUID"), VkType::ftString, 32, {}},
                          {QStringLiteral("VACCINEMANUNAME"), VkType::ftString, 100, {}},
                          {QStringLiteral("LOTNUMBER"), VkType::ftString, 30, {}},
                          {QStringLiteral("RECEIVEDDATE"), VkType::ftDateTime, 0, {}},
                          {QStringLiteral("RECEIVEDBYUSERID"), VkType::ftInteger, 0, {}},
                          {QStringLiteral("LOTQUANTITY"), VkType::ftInteger, 0, {}},
                          {QStringLiteral("VACCINELOTINACTIVE"), VkType::ftString, 1, {}},
                          {QStringLiteral("EXPIRATIONDATE"), VkType::ftDateTime, 0, {}}};
        K.ManagerCaption = VkText("Vaccine Lot Manager");
        K.ManagerTable = QStringLiteral("VaccineLotManager");
        // The columns in the manager's order.
        K.ManagerFields = {
            {QStringLiteral("VACCINELOTID"), VkType::ftString, 32, {}},
            {QStringLiteral("RECEIVEDDATE"), VkType::ftDateTime, 0, VkText("Received")},
            {QStringLiteral("LOTNUMBER"), VkType::ftString, 30, VkText("Lot Number")},
            {QStringLiteral("VACCINENAME"), VkType::ftString, 50, VkText("Vaccine")},
            {QStringLiteral("VACCINEMANUNAME"), VkType::ftString, 100, VkText("Manufacturer")},
            {QStringLiteral("VACCINELOTINACTIVE"), VkType::ftString, 1, VkText("Inactive"), false,
             true},
            {QStringLiteral("EXPIRATIONDATE"), VkType::ftDateTime, 0, VkText("Expiration Date")},
            {QStringLiteral("VACCINEID"), VkType::ftString, 32, {}},
            {QStringLiteral("VACCINEMANUID"), VkType::ftString, 32, {}},
            {QStringLiteral("RECEIVEDBYUSERID"), VkType::ftInteger, 0, {}},
            {QStringLiteral("LOTQUANTITY"), VkType::ftInteger, 0, {}}};
        K.ActiveField = QStringLiteral("VACCINELOTINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

namespace VaccineWindows {

// The field says whether a record is inactive, so the values look reversed: status 1 (active only)
// compares with "F", status 2 (inactive only) with "T".
TDAWhereExpression *ActiveStatusExp(TDAWhereBuilder &Where, const QString &TableName,
                                    const QString &FieldName, int Status) {
    // Status 0, and a value outside the range such as -1, means no restriction. Callers have to be
    // ready for the null result.
    if (Status != 1 && Status != 2)
        return nullptr;
    return Where.NewBinaryExpression(
        Where.NewField(TableName, FieldName),
        Where.NewConstant(Status == 1 ? QStringLiteral("F") : QStringLiteral("T"),
                          TDADataType::datString),
        TDABinaryOperator::dboEqual);
}

// Listens to clicked and not to toggled, because setChecked does not emit clicked. Showing a
// record therefore never writes to it. Example: the field holds "F" and the user ticks the box, so
// Checked is true and "T" is written.
void BindFlagCheck(QCheckBox *Box, TDataSource *Source, const QString &FieldName) {
    TFieldDataLink *Link = &(new TControlLink(Box, Source, FieldName))->Link;
    Link->OnDataChange = [Box, Link](TObject *) {
        const TField *Field = Link->Field();
        // A missing field, an empty one and any text other than exactly "T" show as unchecked.
        Box->setChecked(Field && Field->AsString() == QLatin1String("T"));
    };
    QObject::connect(Box, &QCheckBox::clicked, Box, [Box, Link](bool Checked) {
        Guarded([&] {
            // Edit has to succeed before the field is written. If it is refused, or there is no
            // field, the box goes back to its former state, so that it does not show a value the
            // record lacks.
            if (Link->Field() && Link->Edit())
                Link->Field()->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            else
                Box->setChecked(!Checked);
        });
    });
}

// Both directions compare the texts first. Typing writes the field, the field's change comes back
// through OnDataChange, and the equal text stops it there.
void BindMemo(QPlainTextEdit *Memo, TDataSource *Source, const QString &FieldName) {
    TFieldDataLink *Link = &(new TControlLink(Memo, Source, FieldName))->Link;
    Link->OnDataChange = [Memo, Link](TObject *) {
        const TField *Field = Link->Field();
        const QString Text = Field ? Field->AsString() : QString();
        // Setting the same text again would move the caret to the start while the user types, so
        // it is set only when different. The blocker keeps textChanged from treating a loaded
        // record as typing.
        if (Memo->toPlainText() != Text) {
            const QSignalBlocker Quiet(Memo);
            Memo->setPlainText(Text);
        }
    };
    QObject::connect(Memo, &QPlainTextEdit::textChanged, Memo, [Memo, Link] {
        Guarded([&] {
            // Edit comes last in the condition, so a text that already matches the field does not
            // put the record in edit.
            if (Link->Field() && Link->Field()->AsString() != Memo->toPlainText() && Link->Edit())
                Link->Field()->SetAsString(Memo->toPlainText());
        });
    });
}

// The spin box's minimum stands for an empty field and so cannot be entered as a value of its own.
// With a minimum of 0, choosing 5 writes 5, and going back to 0 clears the field. The special text
// is a space because Qt takes an empty one as no special text.
void BindSpin(QSpinBox *Spin, TDataSource *Source, const QString &FieldName) {
    TFieldDataLink *Link = &(new TControlLink(Spin, Source, FieldName))->Link;
    // Its lowest value shows blank: the field holds none.
    Spin->setSpecialValueText(QStringLiteral(" "));
    Link->OnDataChange = [Spin, Link](TObject *) {
        const TField *Field = Link->Field();
        // valueChanged also fires for values set by code, so without the blocker merely showing a
        // record would run the write handler below.
        const QSignalBlocker Quiet(Spin);
        Spin->setValue(Field && !Field->IsNull() ? Field->AsInteger() : Spin->minimum());
    };
    QObject::connect(Spin, qOverload<int>(&QSpinBox::valueChanged), Spin, [Spin, Link](int Value) {
        Guarded([&] {
            TField *Field = Link->Field();
            // Nothing is written when the field already agrees: null for the minimum, or the same
            // number otherwise. The null test comes before AsInteger so that an empty field is not
            // mistaken for a stored 0. Edit is tried last, only for a real difference.
            const bool None = Value == Spin->minimum();
            if (!Field ||
                (None ? Field->IsNull() : !Field->IsNull() && Field->AsInteger() == Value) ||
                !Link->Edit())
                return;
            if (None)
                Field->Clear();
            else
                Field->SetAsInteger(Value);
        });
    });
}

// Takes over the box's OnChange, so a handler assigned earlier is replaced.
void WriteWhenChosen(TKelDBIDComboBox *Box) {
    Box->OnChange = [Box](TObject *) {
        TField *Field = Box->Field();
        const int Index = Box->currentIndex();
        // The index is -1 while nothing is chosen, and such a state leaves the field as it is.
        if (!Field || Index < 0 || Index >= Box->Items()->Count())
            return;
        const QString Value = Box->Items()->Strings(Index);
        // Choosing the value the field already has sets off no further field change.
        if (Field->AsString() != Value)
            Field->SetAsString(Value);
    };
}

// VaccinationID may be empty when the change is known only by its encounter, as after a delete
// from the encounter plan. An empty EncounterID or a PatientID of 0 or less is left out of the
// message.
void AnnounceVaccinations(TObject *Sender, TZOLTDataChangeMessageChangeType Change,
                          const QString &VaccinationID, const QString &EncounterID,
                          std::int32_t PatientID) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->MessageReceiverList)
        return;
    auto *Message = new TZOLTMessageStringID(QStringLiteral("Vaccinations"), Change, VaccinationID);
    if (!EncounterID.isEmpty()) {
        TZOLTDataChangeRelatedDataID *Related = Message->RelatedDataIDList().Add();
        Related->DataID = QStringLiteral("Encounter");
        Related->ID = EncounterID;
    }
    if (PatientID > 0) {
        TZOLTDataChangeRelatedDataID *Related = Message->RelatedDataIDList().Add();
        Related->DataID = QStringLiteral("PATIENT");
        Related->ID = QString::number(PatientID);
        // IDs travel as text, so patient 512 is sent as "512"; the flag marks it as a number,
        // unlike the encounter's string key.
        Related->IsInteger = true;
    }
    Globals->MessageReceiverList->SendMessage(Sender, Message, true);
}

// In Qt's format letters MM is the month and mm the minutes, so the capitals matter: 7 March 2024
// gives "03/07/2024". ShowAsDate uses the field's own display format, where the month is written
// in small letters.
QString DateText(TDateTime Value) {
    return DateTimeToQDate(Value).toString(QStringLiteral("MM/dd/yyyy"));
}

void ShowAsDate(TField *Field) {
    // The cast gives null for a null field and for one of another type, and both are left
    // untouched.
    if (auto *Date = dynamic_cast<TDateTimeField *>(Field))
        Date->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
}

// Text is escaped and may hold characters such as & or <. URL goes into the quoted href as it
// stands, so it has to be valid there. Both are filled in by one arg call, which keeps a percent
// sequence in the address from being taken for a placeholder.
QLabel *NewWebLink(QWidget *Parent, const QString &Text, const QString &URL) {
    auto *Link =
        new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(URL, Text.toHtmlEscaped()), Parent);
    Link->setTextFormat(Qt::RichText);
    Link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated only while it does not open external links itself, which is its
    // default; turning that on would bypass this handler.
    QObject::connect(Link, &QLabel::linkActivated, Link, [Link](const QString &Address) {
        Guarded([&] { ZOLTProcessesLib::OpenWebsite(Link, Address); });
    });
    return Link;
}

void AddClearButton(TZOLTButtonEdit *Box, std::function<void()> Clear) {
    QImage Picture;
    // Without a theme picture the style's standard reset icon is used, so the button has an icon
    // either way.
    const QIcon Icon = ThemeImage(QStringLiteral("ZOLTClearSmall"), Picture)
                           ? QIcon(QPixmap::fromImage(Picture))
                           : Box->style()->standardIcon(QStyle::SP_DialogResetButton);
    QAction *Button = Box->addAction(Icon, QLineEdit::TrailingPosition);
    Button->setObjectName(QStringLiteral("ClearButton"));
    Button->setToolTip(VkText("Clear"));
    // The box is the connection's context, so Clear is not called once the box is gone. Whatever
    // Clear captures has to live as long as the box.
    QObject::connect(Button, &QAction::triggered, Box, [Box, Clear = std::move(Clear)] {
        if (Box->isEnabled())
            Guarded([&] { Clear(); });
    });
}

void AuditSave(bool Added, std::int32_t PatientID, const QString &What) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    TZOLTLogin *Login = Globals ? Globals->Login.get() : nullptr;
    // Globals, login and log may each be missing, and then no entry is written. A log found here
    // implies a login, so Login can be used below without another check.
    if (TZOLTLogging *Log = Login ? Login->Log() : nullptr)
        Log->AddLogEntry(Added ? 1 : 2, Login->UserName, PatientID, What);
}

int LoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Test for -1 before using the result as a user's key.
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

QString CVXCodeListURL() {
    return QStringLiteral("https://www2a.cdc.gov/vaccines/iis/iisstandards/vaccines.asp?rpt=cvx");
}

QString MVXCodeListURL() {
    return QStringLiteral("https://www2a.cdc.gov/vaccines/iis/iisstandards/vaccines.asp?rpt=mvx");
}

} // namespace VaccineWindows
