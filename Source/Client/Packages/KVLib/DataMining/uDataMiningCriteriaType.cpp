/*
 * Turns a declaration (TDataMiningCriteriaDecl) into a working criteria dialog and into the query
 * that finds its patients. Build makes the widgets from the declared controls, Open fills them
 * from a criteria's name=value lines, and GoodClick writes them back along with the display text.
 * Mine needs no filled controls: it reads the stored lines, has the declaration compose the
 * statement and adds the rows to the result list. The plug-in wrapper at the end makes a dialog
 * for either job, and the factory hands out such wrappers. Controls refer to one another by name,
 * so the names within a declaration must be distinct.
 */
#include "uDataMiningCriteriaType.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"

#include "KelDatePicker.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>

namespace {

// Returned by reference, so the getter and the setter below share one function object, created on
// first use.
std::function<QDate()> &DmcTodayProc() {
    static std::function<QDate()> Proc;
    return Proc;
}

// Sets saved before the dates were written in one form carry the workstation's mm/dd/yyyy.
QDate DmcParseDate(const QString &Text) {
    const QString T = Text.trimmed();
    // The year-first form is tried first. 12/31/2024 fails it and is then read month first by the
    // second format.
    QDate Date = QDate::fromString(T, QStringLiteral("yyyy-MM-dd"));
    if (!Date.isValid())
        Date = QDate::fromString(T, QStringLiteral("M/d/yyyy"));
    // Still invalid when neither format fits. The callers differ there: TDMValues::Date raises,
    // while Open shows today.
    return Date;
}

// Swallows the space bar on a button edit whose manager opens by click only.
class TDmcNoSpace : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops the key press before the edit sees it; other events pass through.
    bool eventFilter(QObject *, QEvent *Event) override {
        return Event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space;
    }
};

// The stored form of a tick. TDMValues::Bool must go on reading what WriteCriteria writes with
// these two.
constexpr char DmcTrue[] = "-1";
constexpr char DmcFalse[] = "0";

} // namespace

// The date that Open puts into a date control without a usable stored date. A function set by
// SetDataMiningToday takes precedence over the system clock.
QDate DataMiningToday() {
    if (DmcTodayProc())
        return DmcTodayProc()();
    return QDate::currentDate();
}

// An empty function brings the system date back. The setting is shared by the whole process.
void SetDataMiningToday(std::function<QDate()> Today) {
    DmcTodayProc() = std::move(Today);
}

TDMValues::TDMValues(const TStrings &Lines)
    : FLines(Lines) {}

QString TDMValues::Text(const QString &Name) const {
    return FLines.Values(Name);
}

// True for "-1" and for "true" in any letter case. Everything else is false, a missing setting and
// "1" included.
bool TDMValues::Bool(const QString &Name) const {
    const QString T = Text(Name).trimmed();
    return T == QLatin1String(DmcTrue) ||
           T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12 months" and an empty text
// give Default.
int TDMValues::Int(const QString &Name, int Default) const {
    bool Ok = false;
    const int Value = Text(Name).trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

// A blank or missing setting raises as well, so a statement never runs with a made-up date.
QDate TDMValues::Date(const QString &Name) const {
    const QDate Date = DmcParseDate(Text(Name));
    if (!Date.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text(Name)));
    return Date;
}

// The first condition opens with WHERE and later ones with AND, so callers need not know whether
// one came before. A condition containing OR needs its own parentheses, since AND binds tighter.
void TDMStatement::Where(const QString &Condition) {
    Lines << (HasWhere ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) + Condition;
    HasWhere = true;
}

// The invalid QDate marks a plain value; Mine looks at it to choose how the parameter is bound.
void TDMStatement::Param(const QString &Name, const Variant &Value) {
    Params.push_back({Name, Value, QDate()});
}

// Kept apart from Param so that Mine can bind it as a date. An invalid date would be bound as the
// empty Variant instead.
void TDMStatement::DateParam(const QString &Name, const QDate &Value) {
    Params.push_back({Name, Variant(), Value});
}

// One declared control and its widget.
struct TfrmDataMiningCriteria::TItem {
    // Refers to an element of FDecl.Controls, so that list must not change while the dialog
    // exists.
    const TDMControl &Decl;
    QWidget *Widget = nullptr;
    // A pick's chosen ID.
    QString ID;

    // False for widgets that are no buttons, so an edit or a list named in EnabledBy never enables
    // anything.
    bool Checked() const {
        if (auto *Box = qobject_cast<QAbstractButton *>(Widget))
            return Box->isChecked();
        return false;
    }
    // What an empty pick stores: "-1" where IDs are integers, else an empty string.
    QString NoneID() const {
        return Decl.Pick && Decl.Pick->IntegerID ? QStringLiteral("-1") : QString();
    }
    // Both none values count as no choice, whichever kind of ID the pick uses.
    bool HasPick() const { return !ID.isEmpty() && ID != QLatin1String("-1"); }
    // Whether it holds something a check box's tick stands for.
    bool HoldsValue() const {
        switch (Decl.Kind) {
        case TDMControlKind::dckEdit:
            return !static_cast<QLineEdit *>(Widget)->text().isEmpty();
        case TDMControlKind::dckPick:
            return HasPick();
        default:
            return false;
        }
    }
};

KV_DEFINE_CLASS(TfrmDataMiningCriteria, TfrmZOLTChoice)

const TClassInfo &TfrmDataMiningCriteria::ClassInfo() const {
    // One class per dialog class name, made once; a module loaded again finds its own.
    static std::map<QString, std::unique_ptr<TClassInfo>> Classes;
    const QString Name = QLatin1String(FDecl.DialogClass);
    // The first request for a name inserts an empty slot, which is filled through this reference.
    // The map holds pointers, so a returned TClassInfo stays at its address as further classes are
    // added.
    std::unique_ptr<TClassInfo> &Info = Classes[Name];
    if (!Info)
        Info = std::make_unique<TClassInfo>(Name, &StaticClassInfo(), QList<TPropInfo>(), nullptr);
    return *Info;
}

// Leaves the dialog complete but without a criteria, which is enough for Mine. Editing needs Open
// as well.
TfrmDataMiningCriteria::TfrmDataMiningCriteria(TComponent *AOwner,
                                               const TDataMiningCriteriaDecl &Decl)
    : TfrmZOLTChoice(AOwner)
    , FDecl(Decl) {
    setObjectName(QLatin1String(Decl.DialogClass));
    SetCaption(Decl.Caption);
    SetClientWidth(560);
    SetClientHeight(280);
    qryMine = new TZOLTAbstractQuery(this);
    qryMine->SetName(QStringLiteral("qryMine"));
    // Passed to a pick's search, whose choice comes back through ZOLTSearchSelectResult.
    FReceiver = NewSearchSelectForwarder(this, this);
    Build();
}

TfrmDataMiningCriteria::~TfrmDataMiningCriteria() = default;

// Lays the controls out in declaration order, one row after the other, and wires the check boxes
// and options to the rules.
void TfrmDataMiningCriteria::Build() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Rows = new QVBoxLayout(Client);
    QHBoxLayout *Row = nullptr;
    for (const TDMControl &C : FDecl.Controls) {
        auto Item = std::make_unique<TItem>(TItem{C, nullptr, QString()});
        // The first control starts a row even if it is marked SameRow. The stretch added to the
        // finished row keeps its controls to the left.
        if (!Row || !C.SameRow) {
            if (Row)
                Row->addStretch();
            Row = new QHBoxLayout;
            Rows->addLayout(Row);
        }
        const bool Captioned = !C.Caption.isEmpty();
        switch (C.Kind) {
        case TDMControlKind::dckLabel: {
            auto *Label = new QLabel(C.Caption, Client);
            Label->setWordWrap(true);
            Item->Widget = Label;
            break;
        }
        case TDMControlKind::dckCheck:
            Item->Widget = new QCheckBox(C.Caption, Client);
            break;
        case TDMControlKind::dckOption:
            Item->Widget = new QRadioButton(C.Caption, Client);
            break;
        case TDMControlKind::dckEdit:
            // An edit's Value is its text in a new criteria.
            Item->Widget = new QLineEdit(C.Value, Client);
            break;
        case TDMControlKind::dckDate: {
            auto *Picker = new TKelDatePicker(this);
            Picker->setParent(Client);
            Picker->SetAbleToClear(false);
            Item->Widget = Picker;
            break;
        }
        case TDMControlKind::dckPick: {
            auto *Edit = new TZOLTButtonEdit(this);
            Edit->setParent(Client);
            Edit->setText(C.Pick->NoneText);
            Edit->setMinimumWidth(240);
            // The name is captured rather than the item, because the item is not in FItems yet;
            // OpenPick looks it up at the click.
            Edit->OnButtonClick = [this, Name = C.Name] { OpenPick(Name); };
            if (!C.Pick->SpaceOpens)
                Edit->installEventFilter(new TDmcNoSpace(Edit));
            Item->ID = Item->NoneID();
            Item->Widget = Edit;
            break;
        }
        case TDMControlKind::dckList: {
            auto *Box = new QComboBox(Client);
            TStringList Codes, Captions;
            if (C.Items)
                C.Items(Codes, Captions);
            // The caption is what the user sees and the code is the item's data, which Open
            // searches for and WriteCriteria stores. Both lists must run in parallel, one caption
            // for each code.
            for (int I = 0; I < Codes.Count(); ++I)
                Box->addItem(Captions.Strings(I), Codes.Strings(I));
            Item->Widget = Box;
            break;
        }
        }
        // Check boxes, options and labels show their caption themselves, so a separate label would
        // repeat it.
        const bool Labelled =
            Captioned && (C.Kind == TDMControlKind::dckEdit || C.Kind == TDMControlKind::dckDate ||
                          C.Kind == TDMControlKind::dckPick || C.Kind == TDMControlKind::dckList);
        if (Labelled)
            Row->addWidget(new QLabel(C.Caption, Client));
        Item->Widget->setObjectName(QLatin1String(C.Name));
        // A label takes the spare width of its row, which gives its wrapped text room.
        Row->addWidget(Item->Widget, C.Kind == TDMControlKind::dckLabel ? 1 : 0);
        if (auto *Box = qobject_cast<QAbstractButton *>(Item->Widget)) {
            connect(Box, &QAbstractButton::toggled, this, [this, &C](bool On) {
                Guarded([&] {
                    // Ticking one box unticks the one it excludes. That raises the other's signal
                    // with On false, which skips this branch, so two boxes that exclude each other
                    // do not loop. The lookup happens at the click, so a control declared further
                    // down can be named too.
                    if (On && C.Excludes)
                        if (auto *Other = qobject_cast<QAbstractButton *>(Control(C.Excludes)))
                            Other->setChecked(false);
                    UpdateRules();
                });
            });
        }
        FItems.push_back(std::move(Item));
    }
    if (Row)
        Row->addStretch();
    Rows->addStretch();
    // Has to wait until all items exist, since a control may be enabled by one declared after it.
    UpdateRules();
}

// Null for an unknown name, which callers have to check. With a repeated name the first control
// wins.
TfrmDataMiningCriteria::TItem *TfrmDataMiningCriteria::Item(const QString &Name) const {
    for (const auto &I : FItems)
        if (QLatin1String(I->Decl.Name) == Name)
            return I.get();
    return nullptr;
}

QWidget *TfrmDataMiningCriteria::Control(const char *Name) const {
    TItem *I = Item(QLatin1String(Name));
    return I ? I->Widget : nullptr;
}

bool TfrmDataMiningCriteria::Checked(const char *Name) const {
    TItem *I = Item(QLatin1String(Name));
    return I && I->Checked();
}

QString TfrmDataMiningCriteria::PickID(const char *Name) const {
    TItem *I = Item(QLatin1String(Name));
    return I ? I->ID : QString();
}

// Brings the enabled, visible and emptied state of dependent controls in line with their check
// boxes. Runs after Build, after Open and on each toggle outside Open.
void TfrmDataMiningCriteria::UpdateRules() {
    // While Open fills the controls, a tick must not empty a control not filled yet.
    if (FOpening)
        return;
    for (const auto &I : FItems) {
        if (!I->Decl.EnabledBy)
            continue;
        // A name that matches no control counts as unticked, so the dependent control stays
        // disabled.
        const bool On = Checked(I->Decl.EnabledBy);
        I->Widget->setEnabled(On);
        if (I->Decl.HideWhenDisabled)
            I->Widget->setVisible(On);
        // A pick's button edit is a line edit too; the check of the kind keeps its colours
        // untouched.
        if (auto *Edit = qobject_cast<QLineEdit *>(I->Widget);
            Edit && I->Decl.Kind == TDMControlKind::dckEdit) {
            QPalette Colours = Edit->palette();
            Colours.setColor(QPalette::Base, On ? palette().color(QPalette::Base)
                                                : palette().color(QPalette::Button));
            Edit->setPalette(Colours);
        }
        // Emptying is final: ticking the box again brings back an empty edit or the none text, not
        // the former value.
        if (On || !I->Decl.ClearWhenDisabled)
            continue;
        if (I->Decl.Kind == TDMControlKind::dckEdit)
            static_cast<QLineEdit *>(I->Widget)->clear();
        else if (I->Decl.Kind == TDMControlKind::dckPick)
            SetPickID(*I, I->NoneID(), QString());
    }
}

// Sets the ID and the text together so they cannot drift apart. A given Name is shown as it is;
// without one the pick's own lookup supplies it, and without a choice NoneText stands there.
void TfrmDataMiningCriteria::SetPickID(TItem &I, const QString &ID, const QString &Name) {
    I.ID = ID;
    QString Shown = Name;
    if (Shown.isEmpty() && I.HasPick() && I.Decl.Pick->Name)
        Shown = I.Decl.Pick->Name(ID);
    static_cast<QLineEdit *>(I.Widget)->setText(I.HasPick() ? Shown : I.Decl.Pick->NoneText);
}

// Makes a choice by code, without the search window. Names of controls that are no picks are
// ignored.
void TfrmDataMiningCriteria::ChoosePick(const char *Name, const QString &ID) {
    if (TItem *I = Item(QLatin1String(Name)); I && I->Decl.Pick)
        SetPickID(*I, ID, QString());
}

void TfrmDataMiningCriteria::OpenPick(const char *Name) {
    TItem *I = Item(QLatin1String(Name));
    if (!I || !I->Decl.Pick || !I->Widget->isEnabled())
        return;
    // The choice arrives later and does not say which pick asked for it, so the name is remembered
    // here.
    FPicking = QLatin1String(Name);
    I->Decl.Pick->Select(this, FReceiver.get());
}

void TfrmDataMiningCriteria::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                    TZOLTSearchCancel &) {
    TItem *I = Item(FPicking);
    if (!I)
        return;
    // A name taken from the search window spares SetPickID its lookup; an empty one falls back to
    // it.
    const QString Name =
        I->Decl.Pick->ChosenName ? I->Decl.Pick->ChosenName(SearchForm) : QString();
    SetPickID(*I, ID.AsString(), Name);
}

// Fills the controls in three passes: stored values, then check boxes derived from what they
// enable, then default options. The order matters, as the later passes read what the earlier ones
// set.
void TfrmDataMiningCriteria::Open(TDataMiningCriteria *Criteria, bool New) {
    FNew = New;
    FCriteria = Criteria;
    FOpening = true;
    // The window may let go of the criteria while the dialog is open.
    FHold = Criteria ? Criteria->weak_from_this().lock() : nullptr;
    const TDMValues V(*Criteria->Criteria());
    // Stays false when no stored setting ticks an option, which is what lets the defaults in
    // below.
    bool AnyOption = false;
    for (const auto &I : FItems) {
        const TDMControl &C = I->Decl;
        const QString Text = C.Criteria.isEmpty() ? QString() : V.Text(C.Criteria);
        switch (C.Kind) {
        case TDMControlKind::dckCheck:
        case TDMControlKind::dckOption:
            if (C.Criteria.isEmpty())
                break;
            // With a Value the control is ticked when the stored text equals it: options "M" and
            // "F" under one name, with "F" stored, tick the second. Without a Value the stored
            // text is read as a yes or no.
            static_cast<QAbstractButton *>(I->Widget)->setChecked(
                C.Value.isEmpty() ? V.Bool(C.Criteria) : Text == C.Value);
            AnyOption = AnyOption || (C.Kind == TDMControlKind::dckOption && I->Checked());
            break;
        case TDMControlKind::dckEdit: {
            // For a whole-number edit, a stored text that is no number is dropped and the edit
            // keeps what it showed.
            bool IsInt = false;
            Text.trimmed().toInt(&IsInt);
            // A setting not stored keeps the edit's own text.
            if ((!C.IntegerOnly || IsInt) &&
                (C.Value.isEmpty() || Criteria->Criteria()->IndexOfName(C.Criteria) >= 0))
                static_cast<QLineEdit *>(I->Widget)->setText(Text);
            break;
        }
        case TDMControlKind::dckDate: {
            // A new criteria, or one whose text is no date, shows today.
            const QDate Date = DmcParseDate(Text);
            static_cast<TKelDatePicker *>(I->Widget)->SetSelectedDate(
                QDateToDateTime(Date.isValid() ? Date : DataMiningToday()));
            break;
        }
        case TDMControlKind::dckPick: {
            QString ID = Text.trimmed();
            // Zero, negative and unreadable IDs all become the none value, so an integer pick
            // holding "0" shows NoneText.
            if (C.Pick->IntegerID && V.Int(C.Criteria, -1) <= 0)
                ID = I->NoneID();
            SetPickID(*I, ID, QString());
            break;
        }
        case TDMControlKind::dckList: {
            auto *Box = static_cast<QComboBox *>(I->Widget);
            const int Index = Box->findData(Text);
            // A code no longer in the list falls back to the first entry; an empty list gets no
            // selection.
            Box->setCurrentIndex(Index >= 0 ? Index : (Box->count() > 0 ? 0 : -1));
            break;
        }
        case TDMControlKind::dckLabel:
            break;
        }
    }
    // A check box of no data of its own stands for the controls it enables.
    for (const auto &I : FItems) {
        if (I->Decl.Kind != TDMControlKind::dckCheck || !I->Decl.Criteria.isEmpty())
            continue;
        // Such a box stores nothing, so its tick is worked out: it is set if one of the edits or
        // picks it enables holds a value. Without this, UpdateRules would disable those controls
        // and could empty them.
        bool Holds = false;
        for (const auto &Other : FItems)
            if (Other->Decl.EnabledBy &&
                QLatin1String(Other->Decl.EnabledBy) == QLatin1String(I->Decl.Name))
                Holds = Holds || Other->HoldsValue();
        static_cast<QAbstractButton *>(I->Widget)->setChecked(Holds);
    }
    if (!AnyOption)
        for (const auto &I : FItems)
            if (I->Decl.Kind == TDMControlKind::dckOption && I->Decl.Default)
                static_cast<QAbstractButton *>(I->Widget)->setChecked(true);
    // Must be reset before the call below, which returns at once while the flag is set.
    FOpening = false;
    UpdateRules();
}

// Checks the base form, then the declaration's own rule, then the required controls. The first
// problem found is shown at its control and ends the check.
bool TfrmDataMiningCriteria::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    ClearBalloons();
    const auto Problem = [this](QWidget *At, const QString &Text) {
        IssueAtControl(At, QStringLiteral("Problem"), Text,
                       TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (FDecl.Validate) {
        QString Text;
        // Validate returns the name of the control at fault and fills Text, or returns null when
        // all is well.
        if (const char *At = FDecl.Validate(*this, Text))
            return Problem(Control(At), Text);
    }
    for (const auto &I : FItems) {
        const TDMControl &C = I->Decl;
        // A disabled control is exempt, since the user could not fill it.
        if (C.Required.isEmpty() || !I->Widget->isEnabled())
            continue;
        bool Chosen = true;
        if (C.Kind == TDMControlKind::dckPick)
            Chosen = I->HasPick();
        else if (C.Kind == TDMControlKind::dckList)
            Chosen = !static_cast<QComboBox *>(I->Widget)->currentData().toString().isEmpty();
        else if (C.Kind == TDMControlKind::dckOption) {
            // One ticked option in the dialog is enough, so Required can stand on a single option
            // of the group.
            Chosen = false;
            for (const auto &Other : FItems)
                Chosen =
                    Chosen || (Other->Decl.Kind == TDMControlKind::dckOption && Other->Checked());
        }
        if (!Chosen)
            return Problem(I->Widget, C.Required);
    }
    return true;
}

void TfrmDataMiningCriteria::WriteCriteria(TStrings &Lines) const {
    // The options of one name write the chosen one's value, or nothing.
    for (const auto &I : FItems)
        if (I->Decl.Kind == TDMControlKind::dckOption && !I->Decl.Value.isEmpty())
            Lines.SetValues(I->Decl.Criteria, QString());
    for (const auto &I : FItems) {
        const TDMControl &C = I->Decl;
        if (C.Criteria.isEmpty())
            continue;
        // A disabled control stores an empty text (a pick its none value), so a value left in it
        // has no effect on the statement.
        const bool On = I->Widget->isEnabled();
        QString Value;
        switch (C.Kind) {
        case TDMControlKind::dckCheck:
        case TDMControlKind::dckOption:
            if (!C.Value.isEmpty()) {
                if (!I->Checked())
                    continue;
                Value = C.Value;
            } else {
                Value = QLatin1String(I->Checked() ? DmcTrue : DmcFalse);
            }
            break;
        case TDMControlKind::dckEdit:
            Value = static_cast<QLineEdit *>(I->Widget)->text();
            break;
        case TDMControlKind::dckDate: {
            const TDateTime Date = static_cast<TKelDatePicker *>(I->Widget)->SelectedDate();
            // A zero date means none is selected; Value then stays empty instead of becoming a
            // real day.
            if (double(Date) != 0)
                Value = DateTimeToQDate(Date).toString(QStringLiteral("yyyy-MM-dd"));
            break;
        }
        case TDMControlKind::dckPick:
            // A pick without a choice stores its none value.
            Lines.SetValues(C.Criteria, On ? I->ID : I->NoneID());
            // Skips the common write below, which would store an empty text for a disabled pick
            // even where "-1" is the none value.
            continue;
        case TDMControlKind::dckList:
            Value = static_cast<QComboBox *>(I->Widget)->currentData().toString();
            break;
        case TDMControlKind::dckLabel:
            continue;
        }
        Lines.SetValues(C.Criteria, On ? Value : QString());
    }
}

// Gives the display text the wording on screen instead of stored codes: an option's caption, a
// pick's name, a list's entry. Dates appear as 12/31/2024 although 2024-12-31 is stored.
QString TfrmDataMiningCriteria::Shown(const QString &CriteriaName) const {
    for (const auto &I : FItems) {
        if (I->Decl.Criteria != CriteriaName)
            continue;
        switch (I->Decl.Kind) {
        case TDMControlKind::dckOption:
            // Several options may share the name, so an unticked one lets the search go on to the
            // next.
            if (I->Checked())
                return I->Decl.Caption;
            break;
        case TDMControlKind::dckPick:
        case TDMControlKind::dckEdit:
            return static_cast<QLineEdit *>(I->Widget)->text();
        case TDMControlKind::dckList:
            return static_cast<QComboBox *>(I->Widget)->currentText();
        case TDMControlKind::dckDate:
            return DateTimeToQDate(static_cast<TKelDatePicker *>(I->Widget)->SelectedDate())
                .toString(QStringLiteral("MM/dd/yyyy"));
        default:
            break;
        }
    }
    return QString();
}

void TfrmDataMiningCriteria::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    // The window may have dropped the criteria while the dialog was open; nothing is written then.
    // FHold keeps the object alive, so asking it is still possible.
    if (!FCriteria || !FCriteria->Attached())
        return;
    // Writing comes first, because the display text is composed from the stored lines as well as
    // from the controls.
    WriteCriteria(*FCriteria->Criteria());
    const TDMValues V(*FCriteria->Criteria());
    FCriteria->SetDisplayText(
        FDecl.DisplayText(V, [this](const QString &Name) { return Shown(Name); }));
}

void TfrmDataMiningCriteria::BadClick() {
    TfrmZOLTChoice::BadClick();
    // Only a new criteria is withdrawn. An existing one needs no undoing, since the controls are
    // not written to it before GoodClick.
    if (FNew && FCriteria && FCriteria->Attached())
        FCriteria->Cancel();
}

// Runs the criteria's statement and returns by how many entries the result list grew.
int TfrmDataMiningCriteria::Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
                                 const QString &DataMiningID) {
    const TDMValues V(*Criteria->Criteria());
    TDMStatement S;
    FDecl.Statement(V, S);
    // The declaration can mark the statement as having nothing to run; the result list then stays
    // as it is.
    if (S.Skipped)
        return 0;
    if (!DataMiningID.isEmpty()) {
        // Added through Where, so it fits a statement with or without conditions. The restriction
        // is expected to use the DataMiningID parameter bound next.
        S.Where(FDecl.Restriction);
        S.Param(QStringLiteral("DataMiningID"), Variant(DataMiningID));
    }
    qryMine->Close();
    qryMine->SQL()->Clear();
    for (const QString &Line : S.Lines)
        qryMine->SQL()->Add(Line);
    // Kept apart from the lines until now, because the restriction may still have been appended
    // and SQL wants the order clause after the conditions.
    if (!S.Order.isEmpty())
        qryMine->SQL()->Add(S.Order);
    // Parameters are looked up by name in the query, so its text has to be complete before this
    // loop.
    for (const TDMStatement::TParamValue &P : S.Params) {
        TParam *Param = qryMine->ParamByName(P.Name);
        if (P.Date.isValid())
            Param->SetAsDate(QDateToDateTime(P.Date));
        else
            Param->SetValue(P.Value);
    }
    qryMine->Open();
    const int Before = Results->Count();
    if (FDecl.ColumnField.isEmpty()) {
        Results->AddFromDataset(*qryMine, FDecl.PatientIDField);
    } else {
        // A fresh ID for each run of a criteria keeps its column apart from others, even where two
        // have the same caption.
        const QString ColumnID = ZOLTLib::CreateGUIDAsString();
        // The query must be open here: the field, and possibly the caption, are taken from it. The
        // column is added before the rows that fill it.
        Results->AddColumn(
            ColumnID, FDecl.ColumnCaptionOf ? FDecl.ColumnCaptionOf(*qryMine) : FDecl.ColumnCaption,
            *qryMine->FieldByName(FDecl.ColumnField));
        Results->AddFromDataset(*qryMine, FDecl.PatientIDField, ColumnID, FDecl.ColumnField);
    }
    qryMine->Close();
    return Results->Count() - Before;
}

namespace {

// Offers a declaration to the data-mining window as a plug-in. It keeps no dialog between calls,
// so one instance can edit and mine repeatedly.
class TDataMiningCriteriaWrapper : public TZOLTInterfacedObject,
                                   public IDataMiningCriteriaPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IDataMiningCriteriaPlugInIntf)

public:
    explicit TDataMiningCriteriaWrapper(const TDataMiningCriteriaDecl &Decl)
        : FDecl(Decl) {}

    bool EditCriteria(TDataMiningCriteria *Criteria, bool IsNew) override {
        // The dialog lives on its own.
        auto *Dialog = TfrmZOLTForm::CreateMDI<TfrmDataMiningCriteria>(&Application(), FDecl);
        Dialog->Open(Criteria, IsNew);
        // Tells that the dialog was opened, not that it was confirmed. The outcome reaches the
        // criteria later, through GoodClick or BadClick.
        return true;
    }
    void Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
              const QString &DataMiningID) override {
        // The dialog serves as the holder of the query and is never opened. The pointer frees it
        // even when the statement raises.
        const std::unique_ptr<TfrmDataMiningCriteria> Dialog(
            TfrmZOLTForm::Create<TfrmDataMiningCriteria>(nullptr, FDecl));
        Dialog->Mine(Criteria, Results, DataMiningID);
    }

private:
    // Held by reference, so the declaration must outlive the wrapper.
    const TDataMiningCriteriaDecl &FDecl;
};

} // namespace

// The returned factory keeps a reference too, so the declaration has to live as long as the
// factory can be called, not just during registration. Each call makes a new wrapper.
TZOLTPlugInFactoryProc DataMiningCriteriaFactory(const TDataMiningCriteriaDecl &Decl) {
    return [&Decl] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDataMiningCriteriaWrapper>(Decl));
    };
}
