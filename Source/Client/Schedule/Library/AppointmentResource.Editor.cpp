/*
 * Edits one appointment resource: its type, name and colour, its hours for each weekday, and the
 * shared slot definitions placed on its week. Hours live in FHours while editing and reach the
 * record only in SaveChanges, whereas placements are rows of tblPlacements that planner items
 * mirror through their SLOTTORESOURCEID. Drops, moves and removals change the row and the item
 * together; a post from elsewhere makes AfterPost rebuild all items from the table. Slot
 * definitions have to be loaded before placements, because each item looks up its caption and
 * colours there. Two flags, FLoadingHours and FUpdatingPlacements, keep the editor's own writes
 * from being taken for the user's.
 */
#include "AppointmentResource.Editor.h"
#include "AppointmentSlot.Editor.h"
#include "AppointmentSlotToResource.Editor.h"
#include "uAppointmentResourceSvcClient.h"
#include "uScheduleLibraryKinds.h"

#include "uCrossModuleIncludeScheduleShared.h"
#include "uFrameColorPicker.h"
#include "uKelvaRecordKind.h"
#include "uOfficeData.h"
#include "uOfficeEditor.h"
#include "uPracticeSelectDataFrames.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTServiceList.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KelDBIDComboBox.h"

#include "AppointmentSlotSchemaClient_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/SuperTCPChannel.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"
#include "UI/Planner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

KV_DEFINE_CLASS(TfrmAppointmentResourceEditor, TfrmKelvaRecordKindEditor)

using namespace AppointmentResourceEditor;

namespace {

QString ReText(const char *Source) {
    return QCoreApplication::translate("AppointmentResource.Editor", Source);
}

// The weekday's START and END fields, Sunday first, of the resource and of the office (which
// keeps Thursday as THUR).
const char *const ReDayFields[7][2] = {
    {"SUNSTART", "SUNEND"}, {"MONSTART", "MONEND"}, {"TUESTART", "TUEEND"}, {"WEDSTART", "WEDEND"},
    {"THUSTART", "THUEND"}, {"FRISTART", "FRIEND"}, {"SATSTART", "SATEND"}};

// Drops the whole-day part, which in the START fields carries the preset and elsewhere has no
// meaning: 2.375 becomes 0.375, which is 9:00, and 1.0 becomes 0.0.
double ReTimeOfDay(double Value) {
    return Value - std::floor(Value);
}

// Uses the user's time format when global settings exist and a fixed one otherwise. In this format
// language nn stands for minutes, since mm is taken by months, as in ShownDate below.
QString ShownTime(TDateTime Time) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatTime(Time)
                                              : FormatDateTime(QStringLiteral("hh:nn AM/PM"), Time);
}

QString ShownDate(TDateTime Day) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatDate(Day)
                                              : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Day);
}

// The placement an item shows, by its SLOTTORESOURCEID.
class TSlotObj final : public TObject {
public:
    explicit TSlotObj(QString AID)
        : ID(std::move(AID)) {}
    QString ID;
};

// The planner item's link back to its row. An item without a TSlotObj gives an empty string, so
// callers must be ready for LocatePlacement to fail.
QString ItemID(const TPlannerItem *Item) {
    const auto *Obj = Item ? dynamic_cast<const TSlotObj *>(Item->Object()) : nullptr;
    return Obj ? Obj->ID : QString();
}

} // namespace

TfrmAppointmentResourceEditor::TfrmAppointmentResourceEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, AppointmentResourceRecordKind(), false) {
    using namespace AppointmentSlotSchemaClient;
    tblPlacements = new TDAMemDataTable(this);
    tblPlacements->SetName(QStringLiteral("tblPlacements"));
    tblPlacements->SetLogicalName(QStringLiteral("AppointmentSlotByResource"));
    tblPlacements->SetRemoteDataAdapter(rdaMain);
    // The columns come from the generated schema list, so both tables have their fields before
    // anything is fetched. Key fields are flagged so that changed rows can be identified when
    // updates are applied.
    for (const TDASchemaField &Field : AppointmentSlotByResourceFields) {
        TFieldDef &Def = tblPlacements->FieldDefs().Add(
            QLatin1String(Field.Name), DADataTypeToFieldType(Field.DataType), Field.Size);
        if (Field.InPrimaryKey)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    tblPlacements->Params().Add(QStringLiteral("RESOURCEID"));
    // A post made while FUpdatingPlacements is set comes from DropSlot or PlacementChanged, which
    // look after their own item. Any other post, such as one by the properties window that shares
    // this table, reloads the planner. Without the test, a drag would delete the very item that is
    // being handled.
    tblPlacements->AfterPost = [this](TDataSet *) {
        if (!FUpdatingPlacements)
            Guarded([&] { LoadPlacements(); });
    };
    // Removal needs no reload, because RemoveSelected takes the planner items away itself; the
    // record only has to be marked as changed.
    tblPlacements->AfterDelete = [this](TDataSet *) { SetModified(true); };

    // The shared definitions come from their own service, joined to the session like the
    // editor's.
    FSvcSlots = std::make_unique<TRORemoteService>();
    // svcSlots is a plain alias; FSvcSlots owns the service. The join below is undone in the
    // destructor with the same FSlotsJoined, so the two calls have to stay paired.
    svcSlots = FSvcSlots.get();
    svcSlots->SetServiceName(QStringLiteral("AppointmentSlotSvc"));
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW()) {
        svcSlots->SetChannel(TInterfacePtr<IROTransportChannel>(Globals->SuperTCPChannel()));
        svcSlots->SetMessage(TInterfacePtr<IROMessage>(Globals->BinMessage()));
    }
    ZOLTJoinServiceList(*svcSlots, FSlotsJoined);
    rdaSlots = new TDARemoteDataAdapter(this);
    rdaSlots->SetName(QStringLiteral("rdaSlots"));
    rdaSlots->SetRemoteService(svcSlots);
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        rdaSlots->SetDataStreamer(Globals->DABin2DataStreamer());
    tblSlotDefinitions = new TDAMemDataTable(this);
    tblSlotDefinitions->SetName(QStringLiteral("tblSlotDefinitions"));
    tblSlotDefinitions->SetLogicalName(QStringLiteral("AppointmentSlots"));
    tblSlotDefinitions->SetRemoteDataAdapter(rdaSlots);
    for (const TDASchemaField &Field : AppointmentSlotsFields)
        tblSlotDefinitions->FieldDefs().Add(QLatin1String(Field.Name),
                                            DADataTypeToFieldType(Field.DataType), Field.Size);
    // Controls come first because the name mapping needs edtName. The office hours are read before
    // any record is loaded, so that LoadHours can already draw the days that follow the office.
    BuildControls();
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RESOURCENAME"), edtName);
    ReadOfficeHours();
    resize(900, 640);
}

TfrmAppointmentResourceEditor::~TfrmAppointmentResourceEditor() {
    ZOLTLeaveServiceList(*svcSlots, FSlotsJoined);
    // The TSlotObj objects are deleted by hand here, as they are wherever items are removed. The
    // planner is a child of this form and still exists at this point, because child widgets are
    // destroyed later, in the base destructor.
    if (plnSlots)
        for (int I = 0; I < plnSlots->ItemCount(); ++I)
            delete plnSlots->Item(I)->Object();
}

// -- building

void TfrmAppointmentResourceEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    auto *Top = new QGridLayout;
    cbxType = new TKelDBIDComboBox(this);
    cbxType->SetName(QStringLiteral("cbxType"));
    cbxType->setParent(Client);
    // Codes and Captions run in parallel: the entry at one index is the stored type, and the
    // caption at the same index is what the user sees. The handler below relies on this when it
    // turns the chosen index into a code.
    TStringList Codes, Captions;
    const auto &T = AppointmentConsts().AppointmentResourceTypes;
    for (const TZOLTConstItemStr *Type : {T.Equipment, T.Room, T.Doctor, T.Other}) {
        Codes.Add(Type->ID);
        Captions.Add(Type->Name);
    }
    cbxType->SetItems(&Codes);
    cbxType->SetShowItems(&Captions);
    cbxType->SetDataSource(dsrMain);
    cbxType->SetDataField(QStringLiteral("RESOURCETYPE"));
    // The choice is written at once, so that name and provider change places at once.
    connect(cbxType, &QComboBox::activated, this, [this](int Index) {
        Guarded([&] {
            ZOLTDBLib::EditMode(tblMain);
            tblMain->FieldByName(QStringLiteral("RESOURCETYPE"))
                ->SetAsString(cbxType->Items()->Strings(Index));
            ShowType();
        });
    });
    auto *TypeLabel = new QLabel(ReText("Resource &Type"), Client);
    TypeLabel->setBuddy(cbxType);
    Top->addWidget(TypeLabel, 0, 0);
    Top->addWidget(cbxType, 0, 1);
    edtName = new TDBEdit(this);
    edtName->SetName(QStringLiteral("edtName"));
    edtName->setParent(Client);
    edtName->SetDataSource(dsrMain);
    edtName->SetDataField(QStringLiteral("RESOURCENAME"));
    edtName->setMaxLength(75);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("RESOURCEDETAILID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    fraProvider->setParent(Client);
    auto *NameLabel = new QLabel(ReText("Resource &Name"), Client);
    NameLabel->setObjectName(QStringLiteral("lblName"));
    NameLabel->setBuddy(edtName);
    auto *ProviderLabel = new QLabel(ReText("&Provider"), Client);
    ProviderLabel->setObjectName(QStringLiteral("lblProvider"));
    ProviderLabel->setBuddy(fraProvider);
    // Name and provider share the same two grid cells on purpose. ShowType shows one pair and
    // hides the other, so exactly one pair is visible once it has run.
    Top->addWidget(NameLabel, 1, 0);
    Top->addWidget(ProviderLabel, 1, 0);
    Top->addWidget(edtName, 1, 1);
    Top->addWidget(fraProvider, 1, 1);
    Top->addWidget(new QLabel(ReText("Color"), Client), 0, 2);
    btnColor = new TZOLTColorPickerButton(this);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    btnColor->setParent(Client);
    btnColor->OnChange = [this](TObject *) { SetModified(true); };
    Top->addWidget(btnColor, 0, 3);
    chkInactive = AddFlagCheck(QStringLiteral("RESOURCEINACTIVE"),
                               ReText("This resource is no longer acti&ve."));
    chkInactive->setParent(Client);
    Top->addWidget(chkInactive, 1, 2, 1, 2);
    Top->setColumnStretch(1, 1);
    Layout->addLayout(Top);
    auto *Split = new QSplitter(Qt::Vertical, Client);
    // Hours are built before slots, yet hours handlers call ShowActiveHours, which draws on
    // plnSlots. That works because those handlers fire only on edits, after both halves exist.
    Split->addWidget(BuildHours(Split));
    Split->addWidget(BuildSlots(Split));
    Split->setStretchFactor(1, 1);
    Layout->addWidget(Split, 1);
}

QWidget *TfrmAppointmentResourceEditor::BuildHours(QWidget *Parent) {
    auto *Box = new QGroupBox(ReText("Hours"), Parent);
    Box->setObjectName(QStringLiteral("grpHours"));
    auto *Layout = new QHBoxLayout(Box);
    grdHours = new QTableWidget(7, 4, Box);
    grdHours->setObjectName(QStringLiteral("grdHours"));
    grdHours->setHorizontalHeaderLabels(
        {ReText("Day"), ReText("Presets"), ReText("Start"), ReText("End")});
    grdHours->verticalHeader()->hide();
    grdHours->horizontalHeader()->setStretchLastSection(true);
    grdHours->setColumnWidth(0, 100);
    grdHours->setColumnWidth(1, 170);
    grdHours->setColumnWidth(2, 100);
    const auto &W = AppointmentConsts().DaysOfWeek;
    for (int Day = 0; Day < 7; ++Day) {
        auto *Name = new QTableWidgetItem(W.GetItemByDayNumber(Day)->Name);
        Name->setFlags(Qt::ItemIsEnabled);
        grdHours->setItem(Day, 0, Name);
        auto *Preset = new QComboBox(grdHours);
        Preset->setObjectName(QStringLiteral("cbxPreset") + W.GetItemByDayNumber(Day)->ID);
        // The order of these entries is the stored code: index 0 is custom, 1 no hours, 2 office
        // hours. LoadHours and SaveChanges use the same numbers, so a new entry may only be added
        // at the end, and the clamp in LoadHours has to grow with it.
        Preset->addItems(
            {ReText("Custom"), ReText("No Hours On Day"), ReText("Follows Office Hours")});
        // The activated signal comes only from the user's choice, so the setCurrentIndex call in
        // ShowHoursRow does not land here and mark the record as modified.
        connect(Preset, &QComboBox::activated, this, [this, Day](int Index) {
            Guarded([&] {
                FHours[size_t(Day)].Preset = Index;
                SetModified(true);
                ShowHoursRow(Day);
                ShowActiveHours();
            });
        });
        cbxPresets[size_t(Day)] = Preset;
        grdHours->setCellWidget(Day, 1, Preset);
        grdHours->setItem(Day, 2, new QTableWidgetItem);
        grdHours->setItem(Day, 3, new QTableWidgetItem);
        grdHours->setRowHeight(Day, 24);
    }
    // Unlike activated, cellChanged also fires when code sets a cell's text, so FLoadingHours has
    // to filter those calls out. The connection is made after the rows are filled for the same
    // reason.
    connect(grdHours, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
        if (!FLoadingHours)
            Guarded([&] { HoursEdited(Row, Column); });
    });
    Layout->addWidget(grdHours, 1);
    auto *Side = new QVBoxLayout;
    btnOfficeHours = new QPushButton(ReText("Edit Office Hours"), Box);
    btnOfficeHours->setObjectName(QStringLiteral("btnOfficeHours"));
    connect(btnOfficeHours, &QPushButton::clicked, this,
            [this] { Guarded([&] { EditOfficeMDIOpenToPage(this, 2); }); });
    Side->addWidget(btnOfficeHours);
    Side->addStretch(1);
    Layout->addLayout(Side);
    // Seven rows of 24 pixels are 168, and 60 more leave room for the header and the frame, so the
    // splitter cannot squeeze a weekday out of sight.
    Box->setMinimumHeight(7 * 24 + 60);
    return Box;
}

QWidget *TfrmAppointmentResourceEditor::BuildSlots(QWidget *Parent) {
    auto *Box = new QGroupBox(ReText("Slot Configuration"), Parent);
    Box->setObjectName(QStringLiteral("grpSlots"));
    auto *Layout = new QHBoxLayout(Box);
    auto *Left = new QVBoxLayout;
    auto *Bar = new QHBoxLayout;
    Bar->addWidget(new QLabel(ReText("View"), Box));
    cbxView = new QComboBox(Box);
    cbxView->setObjectName(QStringLiteral("cbxView"));
    for (int Minutes : {5, 10, 15, 20, 30, 60})
        cbxView->addItem(QString::number(Minutes), Minutes);
    // Index 5 is the 60-minute entry and must agree with SetUnit(60) below. It is set before the
    // signal is connected, because the handler uses plnSlots, which has not been created yet at
    // this point.
    cbxView->setCurrentIndex(5);
    connect(cbxView, &QComboBox::currentIndexChanged, this, [this] {
        Guarded([&] {
            // Another unit renumbers the cells, so the active hours are worked out again and the
            // items are rebuilt from the table. Rebuilding from the rows also brings back the
            // exact times that a coarser view cannot show.
            plnSlots->SetUnit(cbxView->currentData().toInt());
            ShowActiveHours();
            LoadPlacements();
        });
    });
    Bar->addWidget(cbxView);
    btnRemove = new QPushButton(ReText("Remove"), Box);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    connect(btnRemove, &QPushButton::clicked, this,
            [this] { Guarded([&] { RemoveSelected(true); }); });
    Bar->addWidget(btnRemove);
    btnProperties = new QPushButton(ReText("Properties"), Box);
    btnProperties->setObjectName(QStringLiteral("btnProperties"));
    connect(btnProperties, &QPushButton::clicked, this,
            [this] { Guarded([&] { OpenProperties(); }); });
    Bar->addWidget(btnProperties);
    Bar->addStretch(1);
    Left->addLayout(Bar);
    plnSlots = new TPlanner(this);
    plnSlots->setObjectName(QStringLiteral("plnSlots"));
    plnSlots->setParent(Box);
    plnSlots->SetPositions(7);
    plnSlots->SetUnit(60);
    plnSlots->SetShowCurrentTime(false);
    // Accepts only a slot definition held over a real cell. The same format test is repeated on
    // the drop, and everything else, such as an occupied cell, is decided by DropSlot.
    plnSlots->OnDragOver = [](const QDropEvent &Event, const TPlannerHit &Hit) {
        return Hit.Kind == TPlannerHitKind::phCell && Hit.OnCell() && Event.mimeData() &&
               Event.mimeData()->hasFormat(QLatin1String(SlotDefinitionMime));
    };
    plnSlots->OnDragDrop = [this](const QDropEvent &Event, const TPlannerHit &Hit) {
        if (Event.mimeData() && Event.mimeData()->hasFormat(QLatin1String(SlotDefinitionMime)))
            Guarded([&] { DropSlot(Hit.Position, Hit.Cell); });
    };
    plnSlots->OnItemMoved = [this](const TPlannerItemChange &Change) {
        Guarded([&] { PlacementChanged(*Change.Item, false); });
    };
    plnSlots->OnItemSized = [this](const TPlannerItemChange &Change) {
        Guarded([&] { PlacementChanged(*Change.Item, true); });
    };
    plnSlots->OnItemDblClick = [this](TPlannerItem &Item) {
        Guarded([&] {
            plnSlots->SelectItem(&Item, true);
            OpenProperties();
        });
    };
    // Deleting from within the planner removes at once, while the Remove button asks first; both
    // end up in RemoveSelected.
    plnSlots->OnItemDelete = [this](TPlannerItem &) { Guarded([&] { RemoveSelected(false); }); };
    // A right click selects the item under the pointer first, so that Remove and Properties act on
    // it and not on an earlier selection.
    plnSlots->OnRightClick = [this](const TPlannerHit &Hit, const QPoint &) {
        if (Hit.Item)
            plnSlots->SelectItem(Hit.Item, true);
    };
    Left->addWidget(plnSlots, 1);
    lstNoWeekday = new QListWidget(Box);
    lstNoWeekday->setObjectName(QStringLiteral("lstNoWeekday"));
    lstNoWeekday->setMaximumHeight(60);
    auto *NoWeekdayLabel =
        new QLabel(ReText("Slots on no day of the week (kept as they are):"), Box);
    NoWeekdayLabel->setObjectName(QStringLiteral("lblNoWeekday"));
    Left->addWidget(NoWeekdayLabel);
    Left->addWidget(lstNoWeekday);
    Layout->addLayout(Left, 3);

    auto *Right = new QVBoxLayout;
    Right->addWidget(new QLabel(ReText("  Slot Definitions (Shared)"), Box));
    lstSlotDefinitions = new QListWidget(Box);
    lstSlotDefinitions->setObjectName(QStringLiteral("lstSlotDefinitions"));
    lstSlotDefinitions->setDragEnabled(true);
    Right->addWidget(lstSlotDefinitions, 1);
    auto *Buttons = new QHBoxLayout;
    // Creates one button of the row and stores it in the member passed by reference. Click is
    // captured by value, because the parameter is gone by the time the button is pressed.
    const auto Button = [&](QPushButton *&Made, const char *Name, const char *Caption,
                            std::function<void()> Click) {
        Made = new QPushButton(ReText(Caption), Box);
        Made->setObjectName(QLatin1String(Name));
        connect(Made, &QPushButton::clicked, this, [this, Click] { Guarded(Click); });
        Buttons->addWidget(Made);
    };
    Button(btnAddSlot, "btnAddSlot", "Add", [this] {
        if (TZOLTEditors *Editors = ZOLTEditors())
            Editors->EditorAdd(QStringLiteral("APPOINTMENTSLOT"), this);
    });
    Button(btnEditSlot, "btnEditSlot", "Edit", [this] {
        if (TZOLTEditors *Editors = ZOLTEditors(); Editors && !FocusedSlotDefinition().isEmpty())
            Editors->EditorEdit(QStringLiteral("APPOINTMENTSLOT"), FocusedSlotDefinition(), this);
    });
    Button(btnDeleteSlot, "btnDeleteSlot", "Delete", [this] { DeleteSlotDefinition(); });
    Right->addLayout(Buttons);
    Layout->addLayout(Right, 1);
    return Box;
}

// -- the record

void TfrmAppointmentResourceEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    const auto F = [this](const char *Name) { return tblMain->FieldByName(QLatin1String(Name)); };
    F("RESOURCETYPE")->SetAsString(AppointmentConsts().AppointmentResourceTypes.Other->ID);
    F("RESOURCEINACTIVE")->SetAsString(QStringLiteral("F"));
    F("RESOURCEDETAILID")->SetAsInteger(0);
    // The table takes no resource without a place in the order; the book's own order is each
    // user's to change.
    F("ORDERID")->SetAsInteger(0);
    // Both fields of every weekday receive the preset number, and LoadHours recognises the preset
    // from the whole part of START.
    for (const auto &Pair : ReDayFields)
        for (const char *Name : Pair)
            F(Name)->SetAsFloat(double(hpFollowsOfficeHours));
    // The parameter is set although the table is not opened here: DropSlot opens it on the first
    // drop if it is still closed, and needs the new RESOURCEID in place by then.
    tblPlacements->Params()
        .FindParam(QStringLiteral("RESOURCEID"))
        ->SetValue(F("RESOURCEID")->AsVariant());
    LoadHours();
    LoadPlacements();
    ShowType();
    ShowFlagChecks();
    btnColor->SetSelectionColor(clWhite);
}

// Opens the resource first and everything that depends on its values afterwards. The placements
// are closed before their parameter changes, so that Open fetches the rows of this resource and
// not those shown before.
void TfrmAppointmentResourceEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    fraProvider->AlwaysLoadID =
        tblMain->FieldByName(QStringLiteral("RESOURCEDETAILID"))->AsString();
    tblPlacements->Close();
    tblPlacements->Params()
        .FindParam(QStringLiteral("RESOURCEID"))
        ->SetValue(tblMain->FieldByName(QStringLiteral("RESOURCEID"))->AsVariant());
    tblPlacements->Open();
    // Definitions come before placements because AddPlacementItem looks each one up for its name
    // and colours; in the other order the items would be left without them.
    LoadSlotDefinitions();
    LoadHours();
    LoadPlacements();
    ShowType();
    // A resource with no stored colour shows white. The change handler, which marks the record as
    // modified, is moved aside while the stored colour is put on the button and restored
    // afterwards.
    TField *Color = tblMain->FieldByName(QStringLiteral("RESOURCECOLOR"));
    const auto Handler = std::move(btnColor->OnChange);
    btnColor->SetSelectionColor(Color->IsNull() ? clWhite : TColor(Color->AsInteger()));
    btnColor->OnChange = Handler;
}

// Chooses between the free-text name and the provider picker by the stored type, not by the combo
// box. The type must therefore be written to tblMain before this is called.
void TfrmAppointmentResourceEditor::ShowType() {
    const bool Provider =
        tblMain->Active() && tblMain->FieldByName(QStringLiteral("RESOURCETYPE"))->AsString() ==
                                 AppointmentConsts().AppointmentResourceTypes.Doctor->ID;
    edtName->setVisible(!Provider);
    findChild<QLabel *>(QStringLiteral("lblName"))->setVisible(!Provider);
    fraProvider->setVisible(Provider);
    findChild<QLabel *>(QStringLiteral("lblProvider"))->setVisible(Provider);
}

void TfrmAppointmentResourceEditor::SaveChanges() {
    TfrmKelvaRecordKindEditor::SaveChanges();
    // The base class runs first, and the record is put into edit mode again before the remaining
    // fields are written, so the code does not depend on the state the base class leaves it in.
    ZOLTDBLib::EditMode(tblMain);
    const auto F = [this](const char *Name) { return tblMain->FieldByName(QLatin1String(Name)); };
    F("RESOURCECOLOR")->SetAsInteger(int(btnColor->SelectionColor()));
    // For a provider the name box is hidden, so the name is taken from the picked provider and
    // overwrites whatever RESOURCENAME held.
    if (F("RESOURCETYPE")->AsString() == AppointmentConsts().AppointmentResourceTypes.Doctor->ID)
        F("RESOURCENAME")->SetAsString(fraProvider->DataName());
    for (int Day = 0; Day < 7; ++Day) {
        const THours &H = FHours[size_t(Day)];
        // START does double duty. Custom hours store the bare time, so 8:00 is 0.3333 with a whole
        // part of 0; the other presets store their number alone, such as 1.0 for a day without
        // hours. LoadHours reads it back by the same rule.
        F(ReDayFields[Day][0])
            ->SetAsFloat(H.Preset == hpCustom ? ReTimeOfDay(H.Start.Value()) : double(H.Preset));
        F(ReDayFields[Day][1])->SetAsFloat(H.End.Value());
    }
    tblMain->Post();
    // A placement row still in edit is posted first so that its values are part of the update.
    // Both tables then go to the server in one call, the resource listed ahead of the placements
    // that refer to it.
    if (tblPlacements->Editing())
        tblPlacements->Post();
    rdaMain->ApplyUpdates({tblMain, tblPlacements});
}

// -- hours

void TfrmAppointmentResourceEditor::ReadOfficeHours() {
    const std::unique_ptr<TdatOfficeData> Office = std::make_unique<TdatOfficeData>(this);
    // Cleared first, so that an office without a readable record leaves every day empty instead of
    // keeping the hours of an earlier read.
    FOffice = {};
    if (!Office->qryOffice->Active() || Office->qryOffice->Eof())
        return;
    for (int Day = 0; Day < 7; ++Day) {
        TField *Start = Office->qryOffice->FindField(QLatin1String(ReDayFields[Day][0]));
        TField *End = Office->qryOffice->FindField(QLatin1String(ReDayFields[Day][1]));
        // The office table may spell Thursday's fields with THUR; the fallback is tried only when
        // the usual name is not found.
        if (Day == 4 && !Start) {
            Start = Office->qryOffice->FindField(QStringLiteral("THURSTART"));
            End = Office->qryOffice->FindField(QStringLiteral("THUREND"));
        }
        if (!Start || !End || Start->IsNull() || End->IsNull())
            continue;
        // A start of exactly 1.0 or 2.0 is a preset and not a time, so that day stays without
        // office hours. Any other value is cut down to its time of day.
        const double Value = Start->AsFloat();
        if (Value == double(hpNoHoursOnDay) || Value == double(hpFollowsOfficeHours))
            continue;
        FOffice[size_t(Day)] =
            std::pair{TDateTime(ReTimeOfDay(Value)), TDateTime(ReTimeOfDay(End->AsFloat()))};
    }
}

void TfrmAppointmentResourceEditor::LoadHours() {
    FLoadingHours = true;
    const auto Done = qScopeGuard([this] { FLoadingHours = false; });
    for (int Day = 0; Day < 7; ++Day) {
        TField *Start = tblMain->FieldByName(QLatin1String(ReDayFields[Day][0]));
        TField *End = tblMain->FieldByName(QLatin1String(ReDayFields[Day][1]));
        // Examples of the split: a START of 0.3333 has whole part 0 and is custom from 8:00; 2.0
        // follows the office with a start time of 0. The clamp keeps a stray value within the
        // three entries of the preset box, so 7.5 would be read as 2.
        THours &H = FHours[size_t(Day)];
        // The whole-day part tells the preset; an empty day has no hours.
        H.Preset =
            Start->IsNull() ? hpNoHoursOnDay : std::clamp(int(std::floor(Start->AsFloat())), 0, 2);
        H.Start = TDateTime(Start->IsNull() ? 0.0 : ReTimeOfDay(Start->AsFloat()));
        H.End = TDateTime(End->IsNull() ? 0.0 : End->AsFloat());
        ShowHoursRow(Day);
    }
    ShowActiveHours();
}

int TfrmAppointmentResourceEditor::HoursPreset(int Day) const {
    return FHours[size_t(Day)].Preset;
}

void TfrmAppointmentResourceEditor::ShowHoursRow(int Day) {
    // The previous flag is restored instead of plain false, because LoadHours calls this once for
    // each day while its own load is still running. The flag is needed at all because setText
    // fires cellChanged, which would lead into HoursEdited and back here.
    const bool Was = FLoadingHours;
    FLoadingHours = true;
    const auto Done = qScopeGuard([this, Was] { FLoadingHours = Was; });
    const THours &H = FHours[size_t(Day)];
    cbxPresets[size_t(Day)]->setCurrentIndex(H.Preset);
    const bool Custom = H.Preset == hpCustom;
    const QString NotApplicable = ReText("N/A");
    for (int Column : {2, 3}) {
        QTableWidgetItem *Item = grdHours->item(Day, Column);
        Item->setText(Custom ? ShownTime(Column == 2 ? H.Start : H.End) : NotApplicable);
        // Only custom days can be typed into; for the other presets the cell shows N/A and loses
        // its editable flag.
        Item->setFlags(Custom ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                              : Qt::ItemIsEnabled);
    }
}

void TfrmAppointmentResourceEditor::HoursEdited(int Row, int Column) {
    if (Column != 2 && Column != 3)
        return;
    THours &H = FHours[size_t(Row)];
    TDateTime Time;
    // "2p" is 2 PM: the day runs from 8 AM to 5 PM.
    if (ZOLTLib::ConvertStringToTime(grdHours->item(Row, Column)->text(), EncodeTime(8, 0, 0, 0),
                                     EncodeTime(17, 0, 0, 0), Time)) {
        (Column == 2 ? H.Start : H.End) = TDateTime(ReTimeOfDay(Time.Value()));
        SetModified(true);
    }
    ShowHoursRow(Row);
    ShowActiveHours();
}

// Recomputes the shaded working time of each weekday and scrolls to the earliest start. Cell
// numbers depend on the current unit, so this has to run after a change of view as well as after a
// change of hours.
void TfrmAppointmentResourceEditor::ShowActiveHours() {
    if (FLoadingHours && !tblMain->Active())
        return;
    for (int Day = 0; Day < 7; ++Day) {
        const THours &H = FHours[size_t(Day)];
        TPlannerPosition Props;
        std::optional<std::pair<TDateTime, TDateTime>> Span;
        if (H.Preset == hpCustom)
            Span = std::pair{H.Start, H.End};
        else if (H.Preset == hpFollowsOfficeHours)
            Span = FOffice[size_t(Day)];
        if (Span) {
            Props.ActiveStart = plnSlots->TimeToCell(Span->first);
            Props.ActiveEnd = plnSlots->TimeToCell(Span->second);
        } else {
            Props.ActiveStart = Props.ActiveEnd = 0;
        }
        plnSlots->SetPositionProps(Day, Props);
    }
    // The working day in view: from the earliest hour any day is active.
    int First = -1;
    for (int Day = 0; Day < 7; ++Day)
        for (int Cell = 0; Cell < plnSlots->TimeToCell(EncodeTime(23, 0, 0, 0)); ++Cell)
            if (plnSlots->CellActive(Day, Cell)) {
                First = First < 0 ? Cell : std::min(First, Cell);
                break;
            }
    plnSlots->SetTopCell(First < 0 ? plnSlots->TimeToCell(EncodeTime(8, 0, 0, 0)) : First);
    plnSlots->viewport()->update();
}

// -- slot definitions and placements

void TfrmAppointmentResourceEditor::LoadSlotDefinitions() {
    // The focused ID is remembered before the list is cleared, so a reload caused by a message
    // keeps the user's row if it still exists. If it is gone, the first row becomes current.
    const QString Focused = FocusedSlotDefinition();
    tblSlotDefinitions->Close();
    tblSlotDefinitions->Open();
    lstSlotDefinitions->clear();
    for (tblSlotDefinitions->First(); !tblSlotDefinitions->Eof(); tblSlotDefinitions->Next()) {
        auto *Item = new QListWidgetItem(
            tblSlotDefinitions->FieldByName(QStringLiteral("APPOINTMENTSLOTNAME"))->AsString(),
            lstSlotDefinitions);
        const QString ID =
            tblSlotDefinitions->FieldByName(QStringLiteral("APPOINTMENTSLOTID"))->AsString();
        Item->setData(Qt::UserRole, ID);
        if (ID == Focused)
            lstSlotDefinitions->setCurrentItem(Item);
    }
    const bool Any = lstSlotDefinitions->count() > 0;
    if (!Any) {
        // The placeholder carries no ID and cannot be selected, so FocusedSlotDefinition stays
        // empty and neither a drop nor a delete has a definition to act on.
        auto *None = new QListWidgetItem(ReText("No slots defined."), lstSlotDefinitions);
        None->setFlags(Qt::NoItemFlags);
    } else if (!lstSlotDefinitions->currentItem()) {
        lstSlotDefinitions->setCurrentRow(0);
    }
    btnEditSlot->setEnabled(Any);
    btnDeleteSlot->setEnabled(Any);
}

QString TfrmAppointmentResourceEditor::FocusedSlotDefinition() const {
    const QListWidgetItem *Item = lstSlotDefinitions->currentItem();
    return Item ? Item->data(Qt::UserRole).toString() : QString();
}

// Describes the current row of tblPlacements, so the caller must have positioned the table. A
// weekly row with WEEKNUMBER 2 gives "Occurs every 2 weeks starting" and the date; a monthly one
// names the qualifier and the weekday, then "of each month" or "every 3 months".
QString TfrmAppointmentResourceEditor::PlacementText() const {
    const auto F = [this](const char *Name) {
        return tblPlacements->FieldByName(QLatin1String(Name));
    };
    const auto &Days = AppointmentConsts().DaysOfWeek;
    QString Text;
    if (F("EVENTTYPE")->AsString() == AppointmentConsts().EventTypeIDs.EveryXWeeks) {
        const int Weeks = F("WEEKNUMBER")->AsInteger();
        Text = ReText("Occurs every %1")
                   .arg(Weeks == 1 ? ReText("week") : QString::number(Weeks) + ReText(" weeks"));
    } else {
        // The weekday can be missing here, since LoadPlacements also asks for the text of rows
        // without one; the name is then left blank.
        const auto *Day = Days.GetItemByID(F("ONDAY")->AsString());
        const QString First =
            AppointmentConsts().DayOfMonth.GetItemName(F("DAYQUALIFIER")->AsInteger()).toLower() +
            u' ' + (Day ? Day->Name : QString());
        const int Months = F("MONTHNUMBER")->AsInteger();
        const QString Second =
            Months == 1 ? ReText("of each month") : ReText("every %1 months").arg(Months);
        Text = ReText("Occurs %1 %2").arg(First, Second);
    }
    Text += u' ' + ReText("starting") + u' ' + ShownDate(F("STARTDATE")->AsDateTime());
    // An end date of 0 means the placement runs on without end, which is what DropSlot stores, so
    // nothing is added to the text.
    if (F("ENDDATE")->AsFloat() > 0)
        Text += u' ' + ReText("and ending") + u' ' + ShownDate(F("ENDDATE")->AsDateTime());
    return Text;
}

// Turns the current placement row into a planner item. ONDAY must hold a known weekday, as Day is
// used without a test: LoadPlacements checks it beforehand, and DropSlot writes it from the
// weekday list.
TPlannerItem *TfrmAppointmentResourceEditor::AddPlacementItem() {
    const auto F = [this](const char *Name) {
        return tblPlacements->FieldByName(QLatin1String(Name));
    };
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByID(F("ONDAY")->AsString());
    TPlannerItem *Item = plnSlots->AddItem();
    // The item carries the row's ID instead of a row position, because the table's cursor moves
    // and rows come and go while the item stays. The object has to be deleted before its item is.
    Item->SetObject(new TSlotObj(F("SLOTTORESOURCEID")->AsString()));
    Item->SetPosition(Day->DayNumber);
    Item->SetTimes(TDateTime(ReTimeOfDay(F("STARTTIME")->AsFloat())),
                   TDateTime(ReTimeOfDay(F("ENDTIME")->AsFloat())));
    // If the definition is not found, the item still appears with its times and text, only without
    // the name and the colours.
    if (tblSlotDefinitions->Active() &&
        tblSlotDefinitions->Locate(QStringLiteral("APPOINTMENTSLOTID"),
                                   F("APPOINTMENTSLOTID")->AsVariant(), {})) {
        const auto D = [this](const char *Name) {
            return tblSlotDefinitions->FieldByName(QLatin1String(Name));
        };
        Item->SetCaptionText(D("APPOINTMENTSLOTNAME")->AsString());
        Item->SetColor(TColor(D("BACKGROUNDCOLOR")->AsInteger()));
        Item->SetCaptionColor(TColor(D("TEXTCOLOR")->AsInteger()));
    }
    Item->SetText(PlacementText());
    return Item;
}

// Throws all items away and rebuilds them from the table. Selection is lost, any TPlannerItem
// pointer held by a caller becomes invalid, and the table's cursor is left at the end, so a row
// has to be located again afterwards.
void TfrmAppointmentResourceEditor::LoadPlacements() {
    FUpdatingPlacements = true;
    const auto Done = qScopeGuard([this] { FUpdatingPlacements = false; });
    // Walks backwards so that deleting an item does not shift the index of those still to come.
    for (int I = plnSlots->ItemCount() - 1; I >= 0; --I) {
        TPlannerItem *Item = plnSlots->Item(I);
        delete Item->Object();
        plnSlots->DeleteItem(Item);
    }
    lstNoWeekday->clear();
    // Eight captions for seven days: the empty one comes first, and the weekdays follow cut to
    // three letters, such as Sun and Mon.
    QStringList Captions{QString()};
    const auto &Days = AppointmentConsts().DaysOfWeek;
    for (int Day = 0; Day < 7; ++Day)
        Captions << Days.GetItemByDayNumber(Day)->Name.left(3);
    plnSlots->SetHeaderCaptions(Captions);
    if (!tblPlacements->Active())
        return;
    for (tblPlacements->First(); !tblPlacements->Eof(); tblPlacements->Next()) {
        const QString OnDay = tblPlacements->FieldByName(QStringLiteral("ONDAY"))->AsString();
        if (OnDay.isEmpty()) {
            // Kept as it is: the user sees it and may remove it.
            lstNoWeekday->addItem(
                tblPlacements->FieldByName(QStringLiteral("APPOINTMENTSLOTID"))->AsString() +
                QStringLiteral(" - ") + PlacementText());
            continue;
        }
        // A weekday code that is filled in but unknown stops the load with an exception, since the
        // item would have no column to go to. Rows with an empty code have already been put into
        // the list below the planner.
        if (!Days.GetItemByID(OnDay))
            throw Exception(QStringLiteral("Could not find DaysOfWeek for DayStr: ") + OnDay);
        AddPlacementItem();
    }
    lstNoWeekday->setVisible(lstNoWeekday->count() > 0);
    findChild<QLabel *>(QStringLiteral("lblNoWeekday"))->setVisible(lstNoWeekday->count() > 0);
}

bool TfrmAppointmentResourceEditor::LocatePlacement(const QString &ID) {
    return tblPlacements->Locate(QStringLiteral("SLOTTORESOURCEID"), Variant(ID), {});
}

// Places the focused slot definition on one cell of the week and returns false if nothing was
// added. The definition comes from the current row of the list, not from the dragged data.
bool TfrmAppointmentResourceEditor::DropSlot(int Column, int Cell) {
    const QString Slot = FocusedSlotDefinition();
    if (Slot.isEmpty() || Column < 0 || Column > 6 || Cell < 0)
        return false;
    // Item ends are exclusive: an item on cells 8 to 10 blocks 8 and 9, and a drop on 10 is
    // allowed. Testing the one cell is enough because a new placement is exactly one cell long.
    for (int I = 0; I < plnSlots->ItemCount(); ++I) {
        const TPlannerItem *Item = plnSlots->Item(I);
        if (Item->Position() == Column && Item->BeginCell() <= Cell && Cell < Item->EndCell())
            return false;
    }
    FUpdatingPlacements = true;
    const auto Done = qScopeGuard([this] { FUpdatingPlacements = false; });
    const auto F = [this](const char *Name) {
        return tblPlacements->FieldByName(QLatin1String(Name));
    };
    if (!tblPlacements->Active())
        tblPlacements->Open();
    tblPlacements->Append();
    // The key is made on the client, as 32 upper-case hex digits without braces or dashes, so the
    // new item can be linked to its row before anything is saved.
    F("SLOTTORESOURCEID")->SetAsString(QUuid::createUuid().toString(QUuid::Id128).toUpper());
    F("RESOURCEID")->SetAsInteger(tblMain->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger());
    F("APPOINTMENTSLOTID")->SetAsString(Slot);
    F("ONDAY")->SetAsString(AppointmentConsts().DaysOfWeek.GetItemByDayNumber(Column)->ID);
    F("STARTTIME")->SetAsDateTime(plnSlots->CellStartTime(Cell));
    F("ENDTIME")->SetAsDateTime(TDateTime(ReTimeOfDay(plnSlots->CellStartTime(Cell + 1).Value())));
    // A new placement starts out as every week from today without an end date. The month fields
    // are filled too, so they already hold a value if the pattern is later switched to monthly.
    F("EVENTTYPE")->SetAsString(AppointmentConsts().EventTypeIDs.EveryXWeeks);
    F("WEEKNUMBER")->SetAsInteger(1);
    F("MONTHNUMBER")->SetAsInteger(1);
    F("DAYQUALIFIER")->SetAsInteger(1);
    F("STARTDATE")->SetAsDateTime(TDateTime(std::floor(Date().Value())));
    F("ENDDATE")->SetAsDateTime(TDateTime(0.0));
    // FUpdatingPlacements is still set here, so AfterPost does not rebuild the planner. The table
    // remains on the new row, which is the one AddPlacementItem reads.
    tblPlacements->Post();
    AddPlacementItem();
    SetModified(true);
    return true;
}

// Writes a dragged or resized item back to its row. Only a resize takes its end from the cells; a
// move shifts the start and keeps the stored length.
void TfrmAppointmentResourceEditor::PlacementChanged(TPlannerItem &Item, bool Resized) {
    if (!LocatePlacement(ItemID(&Item)))
        return;
    FUpdatingPlacements = true;
    const auto Done = qScopeGuard([this] { FUpdatingPlacements = false; });
    TField *Start = tblPlacements->FieldByName(QStringLiteral("STARTTIME"));
    TField *End = tblPlacements->FieldByName(QStringLiteral("ENDTIME"));
    // A move keeps the placement's own length, which a coarse view would round to its cells.
    const double Length = ReTimeOfDay(End->AsFloat()) - ReTimeOfDay(Start->AsFloat());
    const double From = plnSlots->CellStartTime(Item.BeginCell()).Value();
    tblPlacements->Edit();
    Start->SetAsDateTime(TDateTime(From));
    End->SetAsDateTime(TDateTime(Resized || Length <= 0
                                     ? ReTimeOfDay(plnSlots->CellStartTime(Item.EndCell()).Value())
                                     : ReTimeOfDay(From + Length)));
    tblPlacements->FieldByName(QStringLiteral("ONDAY"))
        ->SetAsString(AppointmentConsts().DaysOfWeek.GetItemByDayNumber(Item.Position())->ID);
    tblPlacements->Post();
    // Hands the exact stored times back to the item, so that it agrees with its row and not with
    // the cells it was dropped on.
    Item.SetTimes(Start->AsDateTime(), End->AsDateTime());
    SetModified(true);
}

// Needs exactly one selected item. Locating it leaves tblPlacements on that row, which is how the
// properties window knows what to edit, as it receives the table itself and no ID.
void TfrmAppointmentResourceEditor::OpenProperties() {
    const QList<TPlannerItem *> Selected = plnSlots->SelectedItems();
    if (Selected.size() != 1 || !LocatePlacement(ItemID(Selected.front())))
        return;
    auto *Properties = TfrmZOLTForm::Create<TfrmAppointmentSlotToResourceEditor>(&Application());
    Properties->Edit(tblPlacements, this);
}

void TfrmAppointmentResourceEditor::RemoveSelected(bool Ask) {
    QList<TPlannerItem *> Selected = plnSlots->SelectedItems();
    if (Selected.isEmpty())
        return;
    if (Ask && AppMsgBox(ReText("Confirm Delete"), sZOLTQuestion(),
                         ReText("Are you sure you want to remove these slot definitions from this "
                                "resource?"),
                         QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                         TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                         FormHandler) != TZOLTMessageBoxResult::frYes)
        return;
    // Works on a copy of the selection, since deleting items changes what the planner has
    // selected. For each item the row goes first, then the link object, and the item last, because
    // the row's ID is read through that object.
    for (auto It = Selected.rbegin(); It != Selected.rend(); ++It) {
        TPlannerItem *Item = *It;
        if (LocatePlacement(ItemID(Item)))
            tblPlacements->Delete();
        delete Item->Object();
        plnSlots->DeleteItem(Item);
    }
}

void TfrmAppointmentResourceEditor::DeleteSlotDefinition() {
    const QString Slot = FocusedSlotDefinition();
    if (Slot.isEmpty())
        return;
    // The check runs on the local table, so it also counts placements dropped but not yet saved
    // and leaves out those just removed. The call further down passes this resource's ID along
    // with the definition.
    if (tblPlacements->Active() &&
        tblPlacements->Locate(QStringLiteral("APPOINTMENTSLOTID"), Variant(Slot), {})) {
        AppMsgBox(ReText("Cannot Delete"), ReText("Cannot Delete"),
                  ReText("This slot is in use by this resource.  You must remove all instances "
                         "of it before it can be deleted."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), FormHandler);
        return;
    }
    TfrmAppointmentSlotEditor::DeleteWhileIgnoringResourceUsage(
        Slot, tblMain->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger(), true, this);
}

void TfrmAppointmentResourceEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                                TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    // Office hours are otherwise read only once, in the constructor, so this refresh is what keeps
    // days that follow the office up to date. FHours and the record itself are not touched.
    if (Msg == 4) {
        ReadOfficeHours();
        ShowActiveHours();
    }
}

void TfrmAppointmentResourceEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaRecordKindEditor::HandMessageEx(Sender, Msg);
    // A definition was changed somewhere. Its name or colours may appear on the planner, so the
    // list is reloaded first and the items are rebuilt from it. Without an open record there is
    // nothing to show.
    if (Msg && Msg->IsType(QStringLiteral("APPOINTMENTSLOT")) && tblMain->Active()) {
        LoadSlotDefinitions();
        LoadPlacements();
    }
}

void TfrmAppointmentResourceEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                           const QString &PKValue, bool Verify,
                                           QWidget *AParentForm) {
    DeleteRecord(Self, AppointmentResourceRecordKind().DataName(false), PKValue, Verify,
                 AParentForm);
}

void TfrmAppointmentResourceEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                             const QString &PKValue) {
    // Text that is not a number becomes -1, and like 0 and other negative values it ends here
    // without a call to the server.
    const int ResourceID = StrToIntDef(PKValue, -1);
    if (ResourceID <= 0)
        return;
    TAppointmentResourceSvcClient Client;
    Client.AppointmentResourceSvc->Delete(ResourceID);
}
