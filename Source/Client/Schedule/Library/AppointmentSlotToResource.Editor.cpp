/*
 * Edits how one placement recurs, either weekly or monthly, with controls bound to the row in
 * cdsMain. The row's EVENTTYPE decides the kind: PrepareToEdit reads it and has ShowKind set the
 * radio buttons and enable the matching controls. When the user picks the other kind, by its radio
 * button or by clicking one of its disabled controls, ChooseKind writes EVENTTYPE and then calls
 * ShowKind. ShowKind itself never touches the row, so opening the window changes nothing.
 * SaveChanges posts the row and applies the updates.
 */
#include "AppointmentSlotToResource.Editor.h"

#include "uCrossModuleIncludeScheduleShared.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTForm.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "DB/DBClient.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

KV_DEFINE_CLASS(TfrmAppointmentSlotToResourceEditor, TfrmZOLTEditorSADataset)

namespace {

QString SpText(const char *Source) {
    return QCoreApplication::translate("AppointmentSlotToResource.Editor", Source);
}

// A click on a disabled control of a kind chooses that kind.
class TKindClick final : public QObject {
public:
    TKindClick(QObject *Parent, std::function<void()> Choose)
        : QObject(Parent)
        , FChoose(std::move(Choose)) {}

protected:
    // A filter sees the press before the widget does, which is why a disabled control can still
    // react. The event is then passed on, so once the choice has enabled the control, the same
    // press reaches it as a normal click. On an enabled control the filter does nothing, so its
    // kind is not written again.
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::MouseButtonPress)
            if (auto *Widget = qobject_cast<QWidget *>(Watched); Widget && !Widget->isEnabled())
                Guarded(FChoose);
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FChoose;
};

} // namespace

TfrmAppointmentSlotToResourceEditor::TfrmAppointmentSlotToResourceEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(SpText("Slot Properties"));
    SetKeyField(QStringLiteral("SLOTTORESOURCEID"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Grid = new QGridLayout(Client);
    const auto Edit = [&](const char *Name, const char *Field) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QLatin1String(Name));
        Made->setParent(Client);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        Made->setMaximumWidth(50);
        return Made;
    };
    rbnWeeks = new QRadioButton(SpText("Every"), Client);
    rbnWeeks->setObjectName(QStringLiteral("rbnWeeks"));
    edtWeekNumber = Edit("edtWeekNumber", "WEEKNUMBER");
    Grid->addWidget(rbnWeeks, 0, 0);
    Grid->addWidget(edtWeekNumber, 0, 1);
    Grid->addWidget(new QLabel(SpText("week(s)"), Client), 0, 2);
    rbnMonths = new QRadioButton(Client);
    rbnMonths->setObjectName(QStringLiteral("rbnMonths"));
    cbxDayQualifier = new TKelDBIDComboBox(this);
    cbxDayQualifier->SetName(QStringLiteral("cbxDayQualifier"));
    cbxDayQualifier->setParent(Client);
    TStringList Codes, Captions;
    const auto &D = AppointmentConsts().DayOfMonth;
    for (int I = 0; I < D.Count(); ++I) {
        Codes.Add(QString::number(D.Item(I)->ID));
        Captions.Add(D.Item(I)->Name);
    }
    cbxDayQualifier->SetItems(&Codes);
    cbxDayQualifier->SetShowItems(&Captions);
    cbxDayQualifier->SetDataSource(dsrMain);
    cbxDayQualifier->SetDataField(QStringLiteral("DAYQUALIFIER"));
    cbxDayQualifier->setMinimumWidth(120);
    lblDayOfEach = new QLabel(Client);
    lblDayOfEach->setObjectName(QStringLiteral("lblDayOfEach"));
    edtMonthNumber = Edit("edtMonthNumber", "MONTHNUMBER");
    auto *Monthly = new QHBoxLayout;
    Monthly->addWidget(cbxDayQualifier);
    Monthly->addWidget(lblDayOfEach);
    Monthly->addWidget(edtMonthNumber);
    Monthly->addWidget(new QLabel(SpText("month(s)"), Client));
    Grid->addWidget(rbnMonths, 1, 0);
    // Spans columns 1 to 3, so the wide monthly controls do not stretch column 1, which holds the
    // narrow week number above them.
    Grid->addLayout(Monthly, 1, 1, 1, 3);
    const auto Picker = [&](const char *Name, const char *Field) {
        auto *Made = new TKelDBDatePicker(this);
        Made->SetName(QLatin1String(Name));
        Made->setParent(Client);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        Made->setMinimumWidth(130);
        return Made;
    };
    fdpStartDate = Picker("fdpStartDate", "STARTDATE");
    fdpEndDate = Picker("fdpEndDate", "ENDDATE");
    Grid->addWidget(new QLabel(SpText("Start Date"), Client), 2, 0);
    Grid->addWidget(fdpStartDate, 2, 1, 1, 2);
    Grid->addWidget(new QLabel(SpText("End Date"), Client), 3, 0);
    Grid->addWidget(fdpEndDate, 3, 1, 1, 2);
    Grid->setRowStretch(4, 1);
    Grid->setColumnStretch(3, 1);
    // clicked comes from the user's action and not from setChecked, so ShowKind can set the
    // buttons without calling ChooseKind and putting the row into edit mode.
    connect(rbnWeeks, &QRadioButton::clicked, this, [this] { Guarded([&] { ChooseKind(true); }); });
    connect(rbnMonths, &QRadioButton::clicked, this,
            [this] { Guarded([&] { ChooseKind(false); }); });
    auto *Weekly = new TKindClick(this, [this] { ChooseKind(true); });
    auto *Months = new TKindClick(this, [this] { ChooseKind(false); });
    // Each control gets the filter of its own kind; a new control that ShowKind disables needs one
    // too, or a click on it will not choose its kind.
    edtWeekNumber->installEventFilter(Weekly);
    for (QWidget *Control :
         {static_cast<QWidget *>(cbxDayQualifier), static_cast<QWidget *>(edtMonthNumber)})
        Control->installEventFilter(Months);
    resize(520, 220);
}

TfrmAppointmentSlotToResourceEditor::~TfrmAppointmentSlotToResourceEditor() = default;

QString TfrmAppointmentSlotToResourceEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? SpText("Slot Properties") : SpText("slot properties");
}

void TfrmAppointmentSlotToResourceEditor::PrepareToEdit(QWidget *AParentForm) {
    // The base comes first, as the row is read below; with no open dataset there is nothing to
    // show and the controls stay as they are.
    TfrmZOLTEditorSADataset::PrepareToEdit(AParentForm);
    if (!cdsMain->Active())
        return;
    // The weekday belongs to the placement and is just displayed here. For a day named Tuesday the
    // label reads "Tuesday of each"; an ID not in the list gives " of each" alone.
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByID(
        cdsMain->FieldByName(QStringLiteral("ONDAY"))->AsString());
    lblDayOfEach->setText((Day ? Day->Name : QString()) + SpText(" of each"));
    // Whatever is not the monthly code counts as weekly, an empty EVENTTYPE included. The row is
    // not corrected to match; it gets a code when the user chooses a kind.
    ShowKind(cdsMain->FieldByName(QStringLiteral("EVENTTYPE"))->AsString() !=
             AppointmentConsts().EventTypeIDs.EveryXXDayOfXMonth);
}

void TfrmAppointmentSlotToResourceEditor::ChooseKind(bool Weekly) {
    // The row must be in edit mode before EVENTTYPE is set. The numbers of the kind left behind
    // are not cleared, so switching back brings them up again.
    ZOLTDBLib::EditMode(cdsMain);
    const auto &T = AppointmentConsts().EventTypeIDs;
    cdsMain->FieldByName(QStringLiteral("EVENTTYPE"))
        ->SetAsString(Weekly ? T.EveryXWeeks : T.EveryXXDayOfXMonth);
    ShowKind(Weekly);
}

void TfrmAppointmentSlotToResourceEditor::ShowKind(bool Weekly) {
    // The buttons share a parent and so exclude each other. Qt ignores unchecking the checked one
    // of such a group, so when changing to monthly the first call has no effect, and it is
    // checking rbnMonths that clears rbnWeeks.
    rbnWeeks->setChecked(Weekly);
    rbnMonths->setChecked(!Weekly);
    const auto Kind = [](QWidget *Control, bool On) {
        Control->setEnabled(On);
        // The edits of the kind not chosen in the button face's colour.
        Control->setStyleSheet(On ? QString()
                                  : QStringLiteral("background-color: palette(button);"));
    };
    Kind(edtWeekNumber, Weekly);
    Kind(cbxDayQualifier, !Weekly);
    Kind(edtMonthNumber, !Weekly);
}

void TfrmAppointmentSlotToResourceEditor::SaveChanges() {
    // An edit still open is not yet among the changes to apply, so it is posted first. A row in
    // browse state has nothing to post.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->Post();
    cdsMain->ApplyUpdates(0);
}
