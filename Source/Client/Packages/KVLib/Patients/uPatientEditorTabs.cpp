// The Patient Editor's tabs around the patient row: the drawn address and phone lists (the
// responsible party's entries first), employment, cards and races, the statuses, the custom
// fields and the buttons that leave the editor.

#include "uPatientEditor.h"

#include "uCustomFieldValueEditorFrame.h"
#include "uPatientContactEditors.h"
#include "uPatientInclude.h"
#include "uPatientLib.h"
#include "uPatientManager.h"
#include "uPatientIncludeShared.h"
#include "uPatientSelectDataFrames.h"
#include "KelDBIDComboBox.h"
#include "uPatientProcedures.h"
#include "uPlugInItemLinkEditor.h"
#include "uZOLTPlugInManager.h"
#include "uRichViewEditSubform.h"

#include "Common.Consts.Shared.h"
#include "ZOLTDBPhoneEdit.h"
#include "uCommonNotificationsClientActions.h"
#include "uZOLTCustomFieldInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "ZOLT.DB.Lib.h"
#include "uZOLTDataList.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"

#include "UI/Controls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Every caption goes through one translation context, "uPatientEditor", so a string handed to
// plain tr() elsewhere would be looked up under a different context.
QString Tx(const char *Source) {
    return QCoreApplication::translate("uPatientEditor", Source);
}

// The entry's row of a drawn list: its index into the editor's entries.
constexpr int EntryRole = Qt::UserRole;
// What column 0 pictures: the responsible party's entry, the mailing address or main phone.
constexpr int RespRole = Qt::UserRole + 1;
constexpr int MainRole = Qt::UserRole + 2;

// The order is a contract: entry i is the field behind row i of lstStatuses and behind caption i
// in BuildTabs. The fields hold the strings "T" and "F". A new status needs its place in both
// arrays and in the loops that count to 5.
const char *const StatusFields[] = {"FiledBankruptcy", "SentToCollections", "CashOnly", "Deceased",
                                    "PatientInactive"};
// Index of "Deceased" in StatusFields. It has to move with that entry, because ShowStatuses uses
// it to decide whether the date of death is shown.
constexpr int DeceasedStatus = 3;

// Common setup for the flat lists of the tabs. The caller adds the returned tree to a layout and
// fills it.
QTreeWidget *NewList(QWidget *Parent, const char *Name, const QStringList &Titles) {
    auto *List = new QTreeWidget(Parent);
    List->setObjectName(QLatin1String(Name));
    List->setRootIsDecorated(false);
    List->setHeaderLabels(Titles);
    // Address rows run to two or three lines. With uniform heights Qt would measure one row and
    // give that height to the rest.
    List->setUniformRowHeights(false);
    KeepColumnsFitted(List);
    return List;
}

// Creates a button and appends it to Row, so the order of the calls is the order on screen. An
// empty Hint leaves the button without a tool tip.
QPushButton *NewButton(QWidget *Parent, QLayout *Row, const char *Name, const QString &Caption,
                       const QString &Hint = QString()) {
    auto *B = new QPushButton(Caption, Parent);
    B->setObjectName(QLatin1String(Name));
    if (!Hint.isEmpty())
        B->setToolTip(Hint);
    Row->addWidget(B);
    return B;
}

// A null date gives an empty string and not the date that a zero value stands for. FillEmployment
// builds its ranges from this.
QString DateText(const TField *Field) {
    return Field->IsNull() ? QString()
                           : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Field->AsDateTime());
}

// The current item's entry index; -1 without one.
int CurrentEntry(const QTreeWidget *List) {
    const QTreeWidgetItem *Item = List->currentItem();
    // The result is an index into FAddresses or FPhones, so it is good only until those are filled
    // again. The caller must still check it against the size.
    return Item ? Item->data(0, EntryRole).toInt() : -1;
}

// The list's own key of its current item.
QVariant CurrentKey(const QTreeWidget *List) {
    const QTreeWidgetItem *Item = List->currentItem();
    // Employment, cards and races keep a database key in EntryRole where addresses and phones keep
    // an index. The invalid QVariant for "no current item" matters, since toInt() on it would give
    // 0, which looks like a key.
    return Item ? Item->data(0, EntryRole) : QVariant();
}

// Last step of a refill: it brings the caption, the message, the visibility and the buttons into
// line with the row count. Call it after the rows are in and the former selection is restored,
// because it chooses a row itself when none is current.
void ShowEmpty(QTreeWidget *List, QLabel *Empty, QLabel *Caption, const QString &Title,
               std::initializer_list<QPushButton *> NeedRows) {
    const int Count = List->topLevelItemCount();
    // Title brings its own spacing: "Addresses " with three rows becomes "Addresses (3)".
    Caption->setText(Title + QStringLiteral("(") + QString::number(Count) + QStringLiteral(")"));
    List->setVisible(Count > 0);
    Empty->setVisible(Count == 0);
    for (QPushButton *B : NeedRows)
        B->setEnabled(Count > 0);
    // Edit and Delete work on the current item, so a list with rows should have one. A selection
    // the caller has restored is left alone.
    if (Count > 0 && !List->currentItem())
        List->setCurrentItem(List->topLevelItem(0));
}

} // namespace

// Builds the widgets and connections once, with no patient data in them; the Fill and Show methods
// bring that later. lstStatuses, pgcMain and dsrMain must exist already. Information and
// Employment must come with box layouts, which the casts below rely on, while Other gets its
// layout here.
void TfrmPatientEditor::BuildTabs(QWidget *Information, QWidget *Employment, QWidget *Other) {
    // Takes a pointer to a member, so one lambda wires up the buttons whose methods have no
    // arguments. The method is captured by value, as the slot outlives this call.
    auto Click = [this](QPushButton *B, void (TfrmPatientEditor::*Method)()) {
        connect(B, &QPushButton::clicked, this,
                [this, Method] { Guarded([&] { (this->*Method)(); }); });
    };
    // A double click on a row does what the list's Edit button does.
    auto Activate = [this](QTreeWidget *List, void (TfrmPatientEditor::*Method)()) {
        connect(List, &QTreeWidget::itemDoubleClicked, this,
                [this, Method] { Guarded([&] { (this->*Method)(); }); });
    };

    // statuses
    for (int i = 0; i < 5; ++i) {
        // Same order as StatusFields; the row number is the only link between a caption and its
        // field.
        static const char *const Captions[] = {"Filed bankruptcy", "Sent to collections",
                                               "Cash only", "Deceased", "No longer active"};
        auto *Item = new QListWidgetItem(Tx(Captions[i]), lstStatuses);
        // Without ItemIsSelectable a row can be ticked but not selected.
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Unchecked);
    }
    // Connected after the loop, so creating the rows raises no clicks. itemChanged also fires when
    // code sets a tick, and FShowing is how ShowStatuses keeps its own changes from being written
    // back to the record.
    connect(lstStatuses, &QListWidget::itemChanged, this, [this](QListWidgetItem *Item) {
        Guarded([&] {
            if (!FShowing)
                StatusClick(lstStatuses->row(Item), Item->checkState() == Qt::Checked);
        });
    });

    // addresses and phones, beside the record's fields
    auto *Lists = new QVBoxLayout;
    static_cast<QBoxLayout *>(Information->layout())->addLayout(Lists, 1);
    // Builds one caption, list and empty-message group and stores the widgets in the members
    // passed by reference. The caption has no text yet; ShowEmpty writes it together with the
    // count.
    auto DrawnList = [&](const char *Label, QLabel *&Caption, QLabel *&Empty, QTreeWidget *&List,
                         const char *ListName, const QStringList &Titles, const char *EmptyText) {
        Caption = new QLabel(Information);
        Caption->setObjectName(QLatin1String(Label));
        Lists->addWidget(Caption);
        List = NewList(Information, ListName, Titles);
        List->header()->setMinimumHeight(17);
        Lists->addWidget(List, 1);
        Empty = new QLabel(Tx(EmptyText), Information);
        // The message is named after its caption: "lblAddresses" gives "lblAddressesEmpty".
        Empty->setObjectName(QLatin1String(Label) + QStringLiteral("Empty"));
        Lists->addWidget(Empty);
    };
    DrawnList("lblAddresses", lblAddresses, lblNoAddresses, grdAddresses, "grdAddresses",
              {QString(), Tx("Address"), Tx("Type")}, "There are no addresses for this person.");
    // Column 0 holds only the R and M marks. The 145 of column 1 is also the width FillAddresses
    // uses in its size hints.
    grdAddresses->setColumnWidth(0, 20);
    grdAddresses->setColumnWidth(1, 145);
    grdAddresses->setColumnWidth(2, 65);
    auto *AddressButtons = new QHBoxLayout;
    Lists->addLayout(AddressButtons);
    btnAddressAdd = NewButton(Information, AddressButtons, "btnAddressAdd", Tx("Add"),
                              Tx("Add a new address to this patient"));
    btnAddressEdit = NewButton(Information, AddressButtons, "btnAddressEdit", Tx("Edit"));
    btnAddressDelete = NewButton(Information, AddressButtons, "btnAddressDelete", Tx("Delete"));
    btnMakeMailing =
        NewButton(Information, AddressButtons, "btnMakeMailing", Tx("Make Mailing Address"));
    DrawnList("lblPhones", lblPhones, lblNoPhones, grdPhones, "grdPhones",
              {QString(), Tx("Phone Number"), Tx("Type")},
              "There are no phone numbers for this person.");
    grdPhones->setColumnWidth(0, 40);
    grdPhones->setColumnWidth(2, 60);
    // The number column takes the width that the marks and the type leave over.
    grdPhones->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto *PhoneButtons = new QHBoxLayout;
    Lists->addLayout(PhoneButtons);
    btnPhoneAdd = NewButton(Information, PhoneButtons, "btnPhoneAdd", Tx("Add"),
                            Tx("Add a new phone number to this patient"));
    btnPhoneEdit = NewButton(Information, PhoneButtons, "btnPhoneEdit", Tx("Edit"));
    btnPhoneDelete = NewButton(Information, PhoneButtons, "btnPhoneDelete", Tx("Delete"));
    btnMakeMainPhone =
        NewButton(Information, PhoneButtons, "btnMakeMainPhone", Tx("Make Main Phone Number"));
    Click(btnAddressAdd, &TfrmPatientEditor::AddAddressClick);
    Click(btnAddressEdit, &TfrmPatientEditor::EditAddressClick);
    Click(btnAddressDelete, &TfrmPatientEditor::DeleteAddressClick);
    Click(btnMakeMailing, &TfrmPatientEditor::MakeMailingAddressClick);
    Click(btnPhoneAdd, &TfrmPatientEditor::AddPhoneClick);
    Click(btnPhoneEdit, &TfrmPatientEditor::EditPhoneClick);
    Click(btnPhoneDelete, &TfrmPatientEditor::DeletePhoneClick);
    Click(btnMakeMainPhone, &TfrmPatientEditor::MakeMainPhoneClick);
    // The method locates the row again from the current item, so the double-clicked item need not
    // be passed on.
    Activate(grdAddresses, &TfrmPatientEditor::EditAddressClick);
    Activate(grdPhones, &TfrmPatientEditor::EditPhoneClick);
    // Each list's pop-up menu holds its own items only.
    auto ListMenu = [](QTreeWidget *List, std::initializer_list<QPushButton *> Buttons) {
        // With this policy Qt builds the pop-up from the list's own actions, so no menu object is
        // needed.
        List->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (QPushButton *Button : Buttons) {
            auto *Action = new QAction(Button->text(), List);
            List->addAction(Action);
            // The action clicks the button and does not call the method itself. QPushButton::click
            // does nothing on a disabled button, so an empty list's Edit and Delete stay without
            // effect from here too.
            QObject::connect(Action, &QAction::triggered, Button, &QPushButton::click);
        }
    };
    ListMenu(grdAddresses, {btnAddressAdd, btnAddressEdit, btnAddressDelete});
    ListMenu(grdPhones, {btnPhoneAdd, btnPhoneEdit, btnPhoneDelete});
    // Hands the two lists' key presses to eventFilter, which gives Space and Enter their own
    // meaning there.
    for (QTreeWidget *List : {grdAddresses, grdPhones})
        List->installEventFilter(this);

    // employment
    auto *EmploymentLayout = static_cast<QVBoxLayout *>(Employment->layout());
    lblEmployment = new QLabel(Employment);
    lblEmployment->setObjectName(QStringLiteral("lblEmployment"));
    EmploymentLayout->addWidget(lblEmployment);
    grdEmployment = NewList(Employment, "grdEmployment",
                            {Tx("Start and End Date"), Tx("Status"), Tx("Employer")});
    EmploymentLayout->addWidget(grdEmployment, 1);
    lblNoEmployment = new QLabel(Tx("There is no employment history for this person."), Employment);
    lblNoEmployment->setObjectName(QStringLiteral("lblNoEmployment"));
    EmploymentLayout->addWidget(lblNoEmployment);
    auto *EmploymentButtons = new QHBoxLayout;
    EmploymentLayout->addLayout(EmploymentButtons);
    btnEmploymentAdd = NewButton(Employment, EmploymentButtons, "btnEmploymentAdd", Tx("Add"),
                                 Tx("Add a new employment history to this person"));
    btnEmploymentEdit = NewButton(Employment, EmploymentButtons, "btnEmploymentEdit", Tx("Edit"));
    btnEmploymentDelete =
        NewButton(Employment, EmploymentButtons, "btnEmploymentDelete", Tx("Delete"));
    Click(btnEmploymentAdd, &TfrmPatientEditor::AddEmploymentClick);
    Click(btnEmploymentEdit, &TfrmPatientEditor::EditEmploymentClick);
    Click(btnEmploymentDelete, &TfrmPatientEditor::DeleteEmploymentClick);
    Activate(grdEmployment, &TfrmPatientEditor::EditEmploymentClick);
    grdEmployment->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Like ListMenu, but the action has a caption of its own, since "Add" on the button reads "Add
    // Employment" or "Add Card" in the menu.
    auto MenuAction = [](QWidget *List, const char *Caption, QPushButton *Button) {
        auto *Action = new QAction(Tx(Caption), List);
        List->addAction(Action);
        connect(Action, &QAction::triggered, Button, &QPushButton::click);
        connect(List, &QWidget::customContextMenuRequested, Action,
                [Action, Button] { Action->setEnabled(Button->isEnabled()); });
    };
    MenuAction(grdEmployment, "Add Employment", btnEmploymentAdd);
    MenuAction(grdEmployment, "Edit Employment", btnEmploymentEdit);
    MenuAction(grdEmployment, "Delete Employment", btnEmploymentDelete);
    chkAutomaticallyBill =
        new QCheckBox(Tx("Include this person when generating statements"), Employment);
    chkAutomaticallyBill->setObjectName(QStringLiteral("chkAutomaticallyBill"));
    EmploymentLayout->addWidget(chkAutomaticallyBill);
    // clicked comes from the user and not from setChecked, so ShowStatuses can set the box without
    // changing the record.
    connect(chkAutomaticallyBill, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (FShowing || !cdsMain->Active())
                return;
            // The row must be in edit mode before a field is assigned. The flag is stored as "T"
            // or "F", like the statuses.
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("AutomaticallyBillPatient"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });

    // cards and races
    auto *OtherLayout = new QVBoxLayout(Other);
    lblCards = new QLabel(Other);
    lblCards->setObjectName(QStringLiteral("lblCards"));
    OtherLayout->addWidget(lblCards);
    // Front and Back hold tick marks that tell whether an image is stored; FillCards sets them.
    grdCards = NewList(Other, "grdCards", {Tx("Card Description"), Tx("Front"), Tx("Back")});
    OtherLayout->addWidget(grdCards, 1);
    lblNoCards = new QLabel(Tx("There are no additional cards for this person."), Other);
    lblNoCards->setObjectName(QStringLiteral("lblNoCards"));
    OtherLayout->addWidget(lblNoCards);
    auto *CardButtons = new QHBoxLayout;
    OtherLayout->addLayout(CardButtons);
    btnCardAdd = NewButton(Other, CardButtons, "btnCardAdd", Tx("Add"));
    btnCardEdit = NewButton(Other, CardButtons, "btnCardEdit", Tx("Edit"));
    btnCardDelete = NewButton(Other, CardButtons, "btnCardDelete", Tx("Delete"));
    Click(btnCardAdd, &TfrmPatientEditor::AddCardClick);
    Click(btnCardEdit, &TfrmPatientEditor::EditCardClick);
    Click(btnCardDelete, &TfrmPatientEditor::DeleteCardClick);
    Activate(grdCards, &TfrmPatientEditor::EditCardClick);
    grdCards->setContextMenuPolicy(Qt::ActionsContextMenu);
    MenuAction(grdCards, "Add Card", btnCardAdd);
    MenuAction(grdCards, "Edit Card", btnCardEdit);
    MenuAction(grdCards, "Delete Card", btnCardDelete);

    // The lookups list a none entry; the image lists come from the shared constant lists.
    auto *Lookups = new QFormLayout;
    OtherLayout->addLayout(Lookups);
    // A generic lambda, so each frame comes back with its own type and can go straight into its
    // typed member. Adding the frame to the form layout also moves it from the editor to the Other
    // page.
    auto Lookup = [&](auto *Frame, const char *Name, const char *Caption) {
        Frame->setObjectName(QLatin1String(Name));
        Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
        Lookups->addRow(Tx(Caption), Frame);
        return Frame;
    };
    // The frame is bound to a field of the main row through dsrMain, so no Fill method in this
    // part of the editor has to load it.
    fraPatientClass = Lookup(TZOLTSelectDataFrame::CreateBound<TPatientClassSelectDataFrame>(
                                 this, dsrMain, QStringLiteral("PatientClassID")),
                             "fraPatientClass", "Patient Class");
    fraReferralSource =
        Lookup(TZOLTSelectDataFrame::CreateBound<TPatientReferralSourceSelectDataFrame>(
                   this, dsrMain, QStringLiteral("PATIENTREFERRALSOURCEID")),
               "fraReferralSource", "Referral Source");
    fraLanguage = Lookup(TZOLTSelectDataFrame::CreateBound<TLanguageSelectDataFrame>(
                             this, dsrMain, QStringLiteral("LanguageID")),
                         "fraLanguage", "Language");
    // Exactly one of StrList and ItemList is given and the other is null; ItemList is used without
    // a test when StrList is null. Either one fills two parallel lists, codes to store and
    // captions to show.
    auto ConstBox = [&](const char *Name, const char *Field, const char *Caption,
                        const TZOLTConstListStr *StrList, const TZOLTConstItemList *ItemList) {
        auto *Box = new TKelDBIDComboBox(this);
        Box->setObjectName(QLatin1String(Name));
        TStringList Codes, Captions;
        if (StrList)
            StrList->FillList(Codes, Captions);
        else
            ItemList->FillList(Codes, Captions);
        // Codes and captions are matched by position, so both must come from the same FillList
        // call, in the same order.
        Box->SetItems(&Codes);
        Box->SetShowItems(&Captions);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(QLatin1String(Field));
        Lookups->addRow(Tx(Caption), Box);
        return Box;
    };
    cbxEthnicity = ConstBox("cbxEthnicity", "Ethnicity", "Ethnicity", nullptr,
                            TZOLTConstsFactory<TCommonConsts>::Instance()->Ethnicity);
    cbxCommPref = ConstBox("cbxCommPref", "CONFIDENTIALCOMMPREF", "Comm Pref",
                           &PatientConstsShared()->ConfidentialCommunicationPreferences, nullptr);

    auto *RaceBar = new QHBoxLayout;
    OtherLayout->addLayout(RaceBar);
    RaceBar->addWidget(new QLabel(Tx("Race"), Other));
    btnRaceAdd = new QToolButton(Other);
    btnRaceAdd->setObjectName(QStringLiteral("btnRaceAdd"));
    btnRaceAdd->setText(Tx("Add"));
    // The button has no action of its own: a click opens the menu of races at once.
    btnRaceAdd->setPopupMode(QToolButton::InstantPopup);
    mnuRaceAdd = new QMenu(btnRaceAdd);
    // The menu is built once from the constant list. FillRaces takes its names from the same list,
    // so menu and rows agree.
    const TRaceConsts *Races = TZOLTConstsFactory<TCommonConsts>::Instance()->Race;
    for (int i = 0; i < Races->Count(); ++i) {
        const auto *Race = Races->GetItem(i);
        // Copied into the slot, because the loop's variables are gone by the time the user picks a
        // race.
        const QString Code = Race->ID();
        QAction *Item = mnuRaceAdd->addAction(Race->Name());
        connect(Item, &QAction::triggered, this, [this, Code] { Guarded([&] { AddRace(Code); }); });
    }
    btnRaceAdd->setMenu(mnuRaceAdd);
    RaceBar->addWidget(btnRaceAdd);
    btnRaceRemove = NewButton(Other, RaceBar, "btnRaceRemove", Tx("Remove"));
    Click(btnRaceRemove, &TfrmPatientEditor::RemoveRaceClick);
    RaceBar->addStretch(1);
    grdRaces = NewList(Other, "grdRaces", {Tx("Race")});
    OtherLayout->addWidget(grdRaces, 1);

    // leaving the editor
    auto *Leave = new QHBoxLayout;
    // The row goes into the layout around the tab control and not into a page, so these buttons
    // stay in view on every tab.
    static_cast<QBoxLayout *>(pgcMain->parentWidget()->layout())->addLayout(Leave);
    btnNext = NewButton(pgcMain->parentWidget(), Leave, "btnNext", Tx("Next >>"));
    Leave->addStretch(1);
    btnPrint = new QToolButton(pgcMain->parentWidget());
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setText(Tx("Print"));
    btnPrint->setPopupMode(QToolButton::InstantPopup);
    mnuPrint = new QMenu(btnPrint);
    btnPrint->setMenu(mnuPrint);
    Leave->addWidget(btnPrint);
    // Without a plug-in manager the print menu stays empty and no print link is created here,
    // which is why SetPrintData tests FPrintLink.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager) {
        // Superbill, licence and insurance card, a separator, folder and mailing labels.
        const QString Defaults =
            QStringLiteral("AD588AC9779F4AE9A5DE979710834DF7\nA301B9A3868C4915B3A596F7CCB2F413\n\n"
                           "BBF1CBBA1FA1496D9262304F97D9B3CF\nB8E8B40901114AC28E413F3D23CE9470");
        // Defaults is registered as the value of the print item, so the lookup below has an entry
        // even where nothing was configured.
        FSettings = ZOLTUserFormSettings(QStringLiteral("TfrmPatientEditor"),
                                         [&](TZOLTDataList &List) {
                                             List.AddConfigItem(PatientEditorPrintItem, Defaults);
                                         });
        // The items are one per line, with an empty line as separator. The configured text keeps
        // its line breaks escaped and must be unescaped first; Defaults has real ones and is used
        // as it is when there are no settings.
        FPrintLink = TZOLTPlugInItemLink::Create<TPlugInItemLinkTBX>(
            static_cast<QWidget *>(mnuPrint), static_cast<TComponent *>(this),
            QString::fromLatin1(ZOLTPlugInItemTypes::Reports),
            FSettings
                ? ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(PatientEditorPrintItem)->AsString())
                : Defaults,
            QStringLiteral("PATIENTID"),
            [this](TZOLTPlugInItemLink *, TZOLTPlugInItem *, bool &Allow) {
                // A changed person is saved before anything prints him.
                Allow = SaveFirst();
                // Runs after the save, so the link gets the id and name as they then stand in the
                // row. A save that fails leaves Allow false.
                SetPrintData();
            },
            nullptr, false);
    }
    btnCentral = NewButton(pgcMain->parentWidget(), Leave, "btnCentral", Tx("Central"));
    btnManager = NewButton(pgcMain->parentWidget(), Leave, "btnManager", Tx("Manager"));
    Click(btnNext, &TfrmPatientEditor::NextClick);
    Click(btnCentral, &TfrmPatientEditor::CentralClick);
    Click(btnManager, &TfrmPatientEditor::ManagerClick);
    // Connected last, so page changes while the tabs are being built do not reach TabShown.
    connect(pgcMain, &QTabWidget::currentChanged, this,
            [this](int Index) { Guarded([&] { TabShown(Index); }); });
}

// Gives the address and phone lists keys of their own: Space opens the current entry for editing,
// Enter moves the focus on. Returning true uses up the key, so the list does not also act on it.
bool TfrmPatientEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::KeyPress && (Watched == grdAddresses || Watched == grdPhones)) {
        const int Key = static_cast<QKeyEvent *>(Event)->key();
        if (Key == Qt::Key_Space) {
            Guarded([&] {
                if (Watched == grdAddresses)
                    EditAddressClick();
                else
                    EditPhoneClick();
            });
            return true;
        }
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            static_cast<QWidget *>(Watched)->nextInFocusChain()->setFocus();
            return true;
        }
    }
    // Everything else, other keys in these two lists included, keeps the base editor's handling.
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// Puts the person's id and name into the print link for the report about to run. It does nothing
// without a link or an open main row.
void TfrmPatientEditor::SetPrintData() {
    if (!FPrintLink || !cdsMain->Active())
        return;
    auto Text = [this](const char *Field) {
        return cdsMain->FieldByName(QLatin1String(Field))->AsString();
    };
    // The same name as the key given when the link was created; the two must stay equal.
    FPrintLink->CustomStrData.SetValues(QStringLiteral("PATIENTID"), QString::number(PatientID()));
    FPrintLink->CustomStrData.SetValues(QStringLiteral("PATIENTNAME"),
                                        ZOLTLib::BuildName(Text("FirstName"), Text("MiddleName"),
                                                           Text("LastName"), Text("GoByName")));
}

// -- statuses and the birth date

void TfrmPatientEditor::ShowStatuses() {
    if (!lstStatuses || !cdsMain->Active())
        return;
    // The former value is put back at the end instead of plain false, so a caller that has already
    // set FShowing keeps its protection.
    const bool Was = FShowing;
    // setCheckState below raises itemChanged; without the flag each row shown would come back as a
    // click and put the record into edit mode.
    FShowing = true;
    for (int i = 0; i < 5; ++i) {
        // A field the dataset lacks shows as unticked, and so does a null or any text other than
        // "T".
        const TField *Field = cdsMain->FindField(QLatin1String(StatusFields[i]));
        lstStatuses->item(i)->setCheckState(
            Field && Field->AsString() == QLatin1String("T") ? Qt::Checked : Qt::Unchecked);
    }
    // Read from the row just set, so the date of death follows the record and not the user's last
    // click.
    const bool Deceased = lstStatuses->item(DeceasedStatus)->checkState() == Qt::Checked;
    lblDeceasedDate->setVisible(Deceased);
    dtpDeceasedDate->setVisible(Deceased);
    // The list gives up 24 pixels, 77 down to 53, while the date of death is on show.
    lstStatuses->setFixedHeight(Deceased ? 53 : 77);
    if (const TField *Bill = cdsMain->FindField(QStringLiteral("AutomaticallyBillPatient")))
        chkAutomaticallyBill->setChecked(Bill->AsString() == QLatin1String("T"));
    FShowing = Was;
}

// Writes one tick into the main row. Index is the row in lstStatuses and thus the place in
// StatusFields; -1 for an unknown item is turned away here.
void TfrmPatientEditor::StatusClick(int Index, bool Checked) {
    if (Index < 0 || Index >= 5 || !cdsMain->Active())
        return;
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(QLatin1String(StatusFields[Index]))
        ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
    // Shows the row again from the record, which is what makes the date of death appear or vanish
    // with the Deceased tick.
    ShowStatuses();
}

// Puts the age behind the label of the birth date. It is counted up to today and only worked out
// when this is called, so a changed birth date needs another call.
void TfrmPatientEditor::ShowBirthDate() {
    if (!lblBirthDate || !cdsMain->Active())
        return;
    const TField *Birth = cdsMain->FindField(QStringLiteral("BirthDate"));
    // The ampersand marks D as the label's shortcut key. Without a birth date this is the whole
    // caption.
    QString Caption = Tx("Birth &Date");
    if (Birth && !Birth->IsNull())
        Caption += QStringLiteral(" (") +
                   TPatientLib().CalcAgeStrShort(Birth->AsDateTime(), Date()) + QStringLiteral(")");
    lblBirthDate->setText(Caption);
}

// -- addresses and phones

namespace {

// Every row of Data, in its order, as the caller makes them.
template <class F> void EachRow(TDataSet *Data, F &&Make) {
    if (!Data->Active())
        return;
    // Keeps bound controls from following the cursor through every row; the matching
    // EnableControls comes after the cursor is back at the start.
    Data->DisableControls();
    for (Data->First(); !Data->Eof(); Data->Next())
        Make(Data);
    // The walk loses the dataset's former position and ends on the first row. Anything that edits
    // or deletes must therefore Locate its row first and not trust the cursor.
    Data->First();
    Data->EnableControls();
}

} // namespace

// Rebuilds FAddresses and the drawn list together, so that each item's EntryRole is its index in
// the vector. Clearing the vector ends the life of every pointer LocateAddress has returned.
void TfrmPatientEditor::FillAddresses() {
    FAddresses.clear();
    // Returns a row reader for one source. Both datasets have the same fields, and only the IsResp
    // flag later tells which one an entry came from.
    auto Add = [this](bool IsResp) {
        return [this, IsResp](TDataSet *Data) {
            auto Text = [Data](const char *Field) {
                return Data->FieldByName(QLatin1String(Field))->AsString();
            };
            TPatAddress Entry;
            Entry.AddressID = Data->FieldByName(QStringLiteral("PatientAddressID"))->AsInteger();
            Entry.Street = Text("Street");
            Entry.Street2 = Text("Street2");
            Entry.CSZ = ZOLTLib::BuildCSZ(Text("City"), Text("State"), Text("Zipcode"));
            Entry.AddressType = Text("AddressType");
            Entry.IsResp = IsResp;
            Entry.PatientID = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
            FAddresses.push_back(Entry);
        };
    };
    // The responsible party's rows go in first and so stand at the top. Without such a party the
    // dataset is not read, and the list holds the person's own rows only.
    if (FRespPatientID > 0)
        EachRow(cdsRespAddresses, Add(true));
    EachRow(cdsAddresses, Add(false));
    // A closed main row counts as 0, the value PointRow also writes for "no mailing address".
    const std::int32_t Mailing =
        cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("MailingAddressID"))->AsInteger()
                          : 0;
    // Must be read before clear(), which removes the current item.
    const int Was = CurrentEntry(grdAddresses);
    grdAddresses->clear();
    for (std::size_t i = 0; i < FAddresses.size(); ++i) {
        const TPatAddress &E = FAddresses[i];
        auto *Item = new QTreeWidgetItem(grdAddresses);
        Item->setData(0, EntryRole, int(i));
        Item->setData(0, RespRole, E.IsResp);
        // The comparison takes no account of IsResp, so the responsible party's address can be the
        // mailing address as well.
        Item->setData(0, MainRole, E.AddressID == Mailing);
        QStringList Lines{E.Street};
        if (!E.Street2.isEmpty())
            Lines << E.Street2;
        Lines << E.CSZ;
        Item->setText(1, Lines.join(QLatin1Char('\n')));
        Item->setText(2, E.AddressType);
        // Height for two lines, or for three when there is a second street line.
        Item->setSizeHint(1, QSize(145, E.Street2.isEmpty() ? 31 : 44));
        QStringList Marks;
        if (E.IsResp)
            Marks << Tx("Responsible party's address");
        if (E.AddressID == Mailing)
            Marks << Tx("Mailing address");
        Item->setToolTip(0, Marks.join(QLatin1Char('\n')));
        // The marks add up: the responsible party's address that is also the mailing address shows
        // "RM", an ordinary one nothing.
        Item->setText(0, (E.IsResp ? QStringLiteral("R") : QString()) +
                             (E.AddressID == Mailing ? QStringLiteral("M") : QString()));
    }
    // The selection is kept by position and not by id. After deleting row 1 of three, the next
    // entry moves up to index 1 and becomes current; after deleting row 2, index 2 is past the end
    // and ShowEmpty picks the first row.
    if (Was >= 0 && Was < grdAddresses->topLevelItemCount())
        grdAddresses->setCurrentItem(grdAddresses->topLevelItem(Was));
    ShowEmpty(grdAddresses, lblNoAddresses, lblAddresses, Tx("Addresses "),
              {btnAddressEdit, btnAddressDelete, btnMakeMailing});
}

// Works like FillAddresses, with FPhones and the list kept in step and the responsible party's
// numbers first.
void TfrmPatientEditor::FillPhones() {
    FPhones.clear();
    auto Add = [this](bool IsResp) {
        return [this, IsResp](TDataSet *Data) {
            auto Text = [Data](const char *Field) {
                return Data->FieldByName(QLatin1String(Field))->AsString();
            };
            TPatPhoneNumber Entry;
            Entry.PhoneNumberID =
                Data->FieldByName(QStringLiteral("PatientPhoneNumberID"))->AsInteger();
            // An empty result means the number could not be formatted, and the stored text is then
            // shown unchanged, so no entry loses its number.
            const QString Pretty = TZOLTDBPhoneEdit::MakePretty(Text("PhoneNumber"), QString());
            Entry.PhoneNumber = Pretty.isEmpty() ? Text("PhoneNumber") : Pretty;
            // The extension is optional in the dataset: a missing field leaves it empty, and the
            // row is then drawn without the " x" part.
            if (TField *Extension = Data->FindField(QStringLiteral("PhoneExtension")))
                Entry.PhoneExtension = Extension->AsString();
            Entry.PhoneType = Text("PhoneType");
            Entry.IsResp = IsResp;
            Entry.PatientID = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
            FPhones.push_back(Entry);
        };
    };
    if (FRespPatientID > 0)
        EachRow(cdsRespPhones, Add(true));
    EachRow(cdsPhones, Add(false));
    const std::int32_t Main =
        cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger() : 0;
    const int Was = CurrentEntry(grdPhones);
    grdPhones->clear();
    for (std::size_t i = 0; i < FPhones.size(); ++i) {
        const TPatPhoneNumber &E = FPhones[i];
        auto *Item = new QTreeWidgetItem(grdPhones);
        Item->setData(0, EntryRole, int(i));
        Item->setData(0, RespRole, E.IsResp);
        Item->setData(0, MainRole, E.PhoneNumberID == Main);
        Item->setText(0, (E.IsResp ? QStringLiteral("R") : QString()) +
                             (E.PhoneNumberID == Main ? QStringLiteral("M") : QString()));
        // An extension of 12 is shown as the number followed by " x12".
        Item->setText(1, E.PhoneExtension.isEmpty()
                             ? E.PhoneNumber
                             : E.PhoneNumber + QStringLiteral(" x") + E.PhoneExtension);
        Item->setText(2, E.PhoneType);
    }
    if (Was >= 0 && Was < grdPhones->topLevelItemCount())
        grdPhones->setCurrentItem(grdPhones->topLevelItem(Was));
    ShowEmpty(grdPhones, lblNoPhones, lblPhones, Tx("Phone Numbers "),
              {btnPhoneEdit, btnPhoneDelete, btnMakeMainPhone});
}

// Turns the selected item back into a database row. On success the right dataset stands on that
// row, FCurrentAddresses names the dataset, and the result points into FAddresses until the next
// fill. It returns null when nothing is selected, the index is stale or the row is gone.
const TPatAddress *TfrmPatientEditor::LocateAddress() {
    const int Index = CurrentEntry(grdAddresses);
    if (Index < 0 || Index >= int(FAddresses.size()))
        return nullptr;
    const TPatAddress &Entry = FAddresses[Index];
    // IDs are looked up in the dataset the entry came from, the responsible party's or the
    // person's own.
    TClientDataSet *Data = Entry.IsResp ? cdsRespAddresses : cdsAddresses;
    if (!Data->Locate(QStringLiteral("PatientAddressID"), Variant(Entry.AddressID)))
        return nullptr;
    // Set only after the row was found, so a failed lookup leaves the former dataset in place.
    FCurrentAddresses = Data;
    return &Entry;
}

// The phone counterpart of LocateAddress, with the same results and the same limit on the pointer:
// it ends with the next FillPhones.
const TPatPhoneNumber *TfrmPatientEditor::LocatePhone() {
    const int Index = CurrentEntry(grdPhones);
    if (Index < 0 || Index >= int(FPhones.size()))
        return nullptr;
    const TPatPhoneNumber &Entry = FPhones[Index];
    TClientDataSet *Data = Entry.IsResp ? cdsRespPhones : cdsPhones;
    // Needed even for a selected row, because EachRow leaves the cursor on the first one.
    if (!Data->Locate(QStringLiteral("PatientPhoneNumberID"), Variant(Entry.PhoneNumberID)))
        return nullptr;
    FCurrentPhones = Data;
    return &Entry;
}

namespace {

// Creates a child editor that shares this editor's form handler. The caller starts it at once with
// Add or Edit.
template <class T> T *NewChildEditor(TfrmPatientEditor *Editor) {
    return TfrmZOLTForm::CreateMDIModal<T>(&Application(), Editor->GetFormHandler());
}

// The person's reference (mailing address, main phone) made to name ID, or, with Clear, cleared
// when it names ID; false when it was so already.
bool PointRow(TDataSet *Row, const char *Field, std::int32_t ID, bool Clear) {
    TField *Reference = Row->FieldByName(QLatin1String(Field));
    const std::int32_t Wanted = Clear ? 0 : ID;
    // With the reference at 12, clearing 12 writes 0 and clearing 7 changes nothing; setting 12
    // again changes nothing either. The row is not put into edit mode when there is nothing to
    // write.
    if ((Clear && Reference->AsInteger() != ID) || Reference->AsInteger() == Wanted)
        return false;
    ZOLTDBLib::EditMode(Row);
    Reference->SetAsInteger(Wanted);
    return true;
}

} // namespace

// A new address belongs to the person, so the person's own dataset is set even when an entry of
// the responsible party is selected.
void TfrmPatientEditor::AddAddressClick() {
    FCurrentAddresses = cdsAddresses;
    NewChildEditor<TfrmPatientAddressEditor>(this)->Add(PatientID(), cdsAddresses, this);
}

void TfrmPatientEditor::EditAddressClick() {
    // LocateAddress has set FCurrentAddresses and its cursor, so the child editor opens on the
    // selected row, the responsible party's included.
    if (LocateAddress())
        NewChildEditor<TfrmPatientAddressEditor>(this)->Edit(FCurrentAddresses, this);
}

void TfrmPatientEditor::DeleteAddressClick() {
    const TPatAddress *Entry = LocateAddress();
    if (!Entry)
        return;
    // Copied, because Entry points into FAddresses and the id is still needed after the deletion.
    const std::int32_t ID = Entry->AddressID;
    // False means nothing was deleted, so neither the reference nor the list is touched.
    if (!DeletePatientAddress(ID, true, this))
        return;
    // A deleted mailing address must not stay referenced. Clearing the reference already changes
    // the main row; when another address was the mailing one, the row is unchanged and the editor
    // has to be marked modified here.
    if (!PointRow(cdsMain, "MailingAddressID", ID, true))
        SetModified(true);
    FillAddresses();
}

void TfrmPatientEditor::MakeMailingAddressClick() {
    // Only a real change redraws the list. Choosing the present mailing address again leaves
    // record and list as they are.
    if (const TPatAddress *Entry = LocateAddress();
        Entry && PointRow(cdsMain, "MailingAddressID", Entry->AddressID, false))
        FillAddresses();
}

// Like a new address, a new number goes to the person and not to the responsible party.
void TfrmPatientEditor::AddPhoneClick() {
    FCurrentPhones = cdsPhones;
    NewChildEditor<TfrmPatientPhoneNumberEditor>(this)->Add(PatientID(), cdsPhones, this);
}

void TfrmPatientEditor::EditPhoneClick() {
    if (LocatePhone())
        NewChildEditor<TfrmPatientPhoneNumberEditor>(this)->Edit(FCurrentPhones, this);
}

void TfrmPatientEditor::DeletePhoneClick() {
    const TPatPhoneNumber *Entry = LocatePhone();
    if (!Entry)
        return;
    // Taken before the deletion for the same reason as in DeleteAddressClick.
    const std::int32_t ID = Entry->PhoneNumberID;
    if (!DeletePatientPhoneNumber(ID, true, this))
        return;
    // Deleting the main phone clears MainPhoneID to 0; deleting any other number leaves it alone
    // and only marks the editor modified.
    if (!PointRow(cdsMain, "MainPhoneID", ID, true))
        SetModified(true);
    FillPhones();
}

// The responsible party's number can be made the main phone too, since only its id is stored.
void TfrmPatientEditor::MakeMainPhoneClick() {
    if (const TPatPhoneNumber *Entry = LocatePhone();
        Entry && PointRow(cdsMain, "MainPhoneID", Entry->PhoneNumberID, false))
        FillPhones();
}

// -- employment

void TfrmPatientEditor::FillEmployment() {
    // The rows are collected first, because they are shown by date and not in the dataset's order.
    // Start is kept as a number for the sort only.
    struct TRow {
        double Start;
        std::int32_t ID;
        QString Range, Status, Employer;
    };
    std::vector<TRow> Rows;
    EachRow(cdsEmployment, [&](TDataSet *Data) {
        const TField *End = Data->FieldByName(QStringLiteral("EndDate"));
        const TField *Start = Data->FieldByName(QStringLiteral("StartDate"));
        // A missing start date counts as 0.0 and so sorts below present-day dates. A period with
        // no end reads like "03/01/2019 - Current".
        Rows.push_back({Start->IsNull() ? 0.0 : double(Start->AsDateTime()),
                        Data->FieldByName(QStringLiteral("EmploymentHistoryID"))->AsInteger(),
                        DateText(Start) + QStringLiteral(" - ") +
                            (End->IsNull() ? Tx("Current") : DateText(End)),
                        GetEmploymentStatusName(
                            Data->FieldByName(QStringLiteral("EmploymentStatus"))->AsString()),
                        Data->FieldByName(QStringLiteral("Employer"))->AsString()});
    });
    // The latest period first.
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const TRow &A, const TRow &B) { return A.Start > B.Start; });
    // Kept by key and not by position, since a new or changed period can move the rows in the
    // sort.
    const QVariant Was = CurrentKey(grdEmployment);
    grdEmployment->clear();
    for (const TRow &Row : Rows) {
        auto *Item = new QTreeWidgetItem(grdEmployment, {Row.Range, Row.Status, Row.Employer});
        Item->setData(0, EntryRole, Row.ID);
        // Without the validity test, no former selection would read as key 0.
        if (Was.isValid() && Was.toInt() == Row.ID)
            grdEmployment->setCurrentItem(Item);
    }
    ShowEmpty(grdEmployment, lblNoEmployment, lblEmployment, Tx("Employment History"),
              {btnEmploymentEdit, btnEmploymentDelete});
}

void TfrmPatientEditor::AddEmploymentClick() {
    NewChildEditor<TfrmPatientEmploymentHistoryEditor>(this)->Add(PatientID(), cdsEmployment, this);
}

void TfrmPatientEditor::EditEmploymentClick() {
    // EntryRole holds the EmploymentHistoryID here, so the row is found whatever the order on
    // screen.
    const QVariant Key = CurrentKey(grdEmployment);
    if (Key.isValid() &&
        cdsEmployment->Locate(QStringLiteral("EmploymentHistoryID"), Variant(Key.toInt())))
        NewChildEditor<TfrmPatientEmploymentHistoryEditor>(this)->Edit(cdsEmployment, this);
}

void TfrmPatientEditor::DeleteEmploymentClick() {
    const QVariant Key = CurrentKey(grdEmployment);
    if (!Key.isValid() ||
        !cdsEmployment->Locate(QStringLiteral("EmploymentHistoryID"), Variant(Key.toInt())))
        return;
    // The list is read again only after a deletion that went through; otherwise rows and selection
    // stay as they were.
    if (DeletePatientEmployment(Key.toInt(), true, this)) {
        SetModified(true);
        FillEmployment();
    }
}

// -- cards and races

void TfrmPatientEditor::FillCards() {
    const QVariant Was = CurrentKey(grdCards);
    grdCards->clear();
    EachRow(cdsCards, [&](TDataSet *Data) {
        auto *Item = new QTreeWidgetItem(grdCards);
        // Card keys are handled as strings, unlike the integer keys of employment, so the
        // comparison and Locate use the text.
        const QString ID = Data->FieldByName(QStringLiteral("PatCardID"))->AsString();
        Item->setData(0, EntryRole, ID);
        Item->setText(0, Data->FieldByName(QStringLiteral("PatCardName"))->AsString());
        // Only the presence of an image is shown; the picture itself is not loaded into the list.
        Item->setCheckState(1, Data->FieldByName(QStringLiteral("PatCardFront"))->IsNull()
                                   ? Qt::Unchecked
                                   : Qt::Checked);
        Item->setCheckState(2, Data->FieldByName(QStringLiteral("PatCardBack"))->IsNull()
                                   ? Qt::Unchecked
                                   : Qt::Checked);
        // ItemIsUserCheckable is left out, so the ticks report what is stored and cannot be
        // changed by a click.
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (Was.isValid() && Was.toString() == ID)
            grdCards->setCurrentItem(Item);
    });
    ShowEmpty(grdCards, lblNoCards, lblCards, Tx("Additional Cards "),
              {btnCardEdit, btnCardDelete});
}

void TfrmPatientEditor::AddCardClick() {
    NewChildEditor<TfrmAdditionalCardEditor>(this)->Add(PatientID(), cdsCards, this);
}

void TfrmPatientEditor::EditCardClick() {
    const QVariant Key = CurrentKey(grdCards);
    // The editor works on the dataset's current row, so it opens only once the selected card has
    // been located.
    if (Key.isValid() && cdsCards->Locate(QStringLiteral("PatCardID"), Variant(Key.toString())))
        NewChildEditor<TfrmAdditionalCardEditor>(this)->Edit(cdsCards, this);
}

void TfrmPatientEditor::DeleteCardClick() {
    const QVariant Key = CurrentKey(grdCards);
    if (!Key.isValid() || !cdsCards->Locate(QStringLiteral("PatCardID"), Variant(Key.toString())))
        return;
    // The key is passed on, not the row. A deletion that did not happen leaves the editor
    // unmodified.
    if (DeleteAdditionalCard(Key.toString(), true, this)) {
        SetModified(true);
        FillCards();
    }
}

// Races have no caption count or empty message, so this does the button and selection work of
// ShowEmpty itself.
void TfrmPatientEditor::FillRaces() {
    const TRaceConsts *Races = TZOLTConstsFactory<TCommonConsts>::Instance()->Race;
    const QVariant Was = CurrentKey(grdRaces);
    grdRaces->clear();
    EachRow(cdsRaces, [&](TDataSet *Data) {
        const QString ID = Data->FieldByName(QStringLiteral("PatientRaceID"))->AsString();
        // The record holds the race's code; the name shown comes from the constant list.
        auto *Item = new QTreeWidgetItem(
            grdRaces, {Races->GetItemName(Data->FieldByName(QStringLiteral("Race"))->AsString())});
        Item->setData(0, EntryRole, ID);
        if (Was.isValid() && Was.toString() == ID)
            grdRaces->setCurrentItem(Item);
    });
    btnRaceRemove->setEnabled(grdRaces->topLevelItemCount() > 0);
    if (grdRaces->topLevelItemCount() > 0 && !grdRaces->currentItem())
        grdRaces->setCurrentItem(grdRaces->topLevelItem(0));
}

// Adds a race only when the person does not have it yet: picking the same one twice leaves a
// single row and does not mark the editor modified.
void TfrmPatientEditor::AddRace(const QString &Code) {
    if (!cdsRaces->Active() || cdsRaces->Locate(QStringLiteral("Race"), Variant(Code)))
        return;
    cdsRaces->Append();
    // The key is made here, so the row can be selected and removed at once.
    cdsRaces->FieldByName(QStringLiteral("PatientRaceID"))
        ->SetAsString(ZOLTLib::CreateGUIDAsString());
    cdsRaces->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID());
    cdsRaces->FieldByName(QStringLiteral("Race"))->SetAsString(Code);
    // The row must be posted before FillRaces walks the dataset.
    cdsRaces->Post();
    SetModified(true);
    FillRaces();
}

void TfrmPatientEditor::RemoveRaceClick() {
    const QVariant Key = CurrentKey(grdRaces);
    if (!Key.isValid() ||
        !cdsRaces->Locate(QStringLiteral("PatientRaceID"), Variant(Key.toString())))
        return;
    // Locate has just put the cursor on the selected race, and Delete removes the row under the
    // cursor. This happens without a question to the user.
    cdsRaces->Delete();
    SetModified(true);
    FillRaces();
}

// -- tabs and leaving

void TfrmPatientEditor::TabShown(int Index) {
    if (!cdsMain->Active())
        return;
    // Page 2 is filled the first time it shows for a record. FComments marks it as done until
    // FreeRecordTabs resets it. The indexes 2 and 3 are tied to the order of the pages.
    if (Index == 2 && !FComments) {
        QWidget *Page = pgcMain->widget(2);
        QLayout *Layout = Page->layout() ? Page->layout() : new QVBoxLayout(Page);
        auto *Host = new QWidget(Page);
        Layout->addWidget(Host);
        FComments = EmbedCommentsEditor(
            Host, *cdsMain, QStringLiteral("PatientComments"), this,
            [this] {
                // A function and not a finished string, so each call reads the id and name the row
                // holds at that time. For person 1234 the end reads "1234 - Smith, John A".
                auto Text = [this](const char *Field) {
                    return cdsMain->FieldByName(QLatin1String(Field))->AsString();
                };
                return Tx("Patient /Non-Patient Comments: ") + QString::number(PatientID()) +
                       QStringLiteral(" - ") + Text("LastName") + QStringLiteral(", ") +
                       Text("FirstName") + QLatin1Char(' ') + Text("MiddleName");
            },
            [this] { SetModified(true); });
        return;
    }
    // Page 3 follows the same rule, with fraCustomFields as its mark.
    if (Index != 3 || fraCustomFields)
        return;
    QWidget *Page = pgcMain->widget(3);
    fraCustomFields = TZOLTFrame::Create<TfraCustomFieldValueEditorFrame>(this);
    fraCustomFields->setParent(Page);
    QLayout *Layout = Page->layout() ? Page->layout() : new QVBoxLayout(Page);
    Layout->addWidget(fraCustomFields);
    // The frame is tied to the person at this point, so it cannot be carried over to another
    // record and has to be created again.
    fraCustomFields->Init(GetFormHandler(), ZOLTCustomFieldDefTypePatients, nullptr, {},
                          PatientID());
    // Passes state changes of the custom fields to the editor, as they live in a data source of
    // their own and not in the main row.
    fraCustomFields->dsrCustom->OnStateChange = [this](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(this, Sender);
    };
    // setParent hides a widget, so it has to be shown again.
    fraCustomFields->show();
}

// A new record starts without the last one's comments and custom fields: they are made again,
// for the new person, when their tabs show.
void TfrmPatientEditor::FreeRecordTabs() {
    // Deleting null does nothing, so this also serves a record whose tab was never opened. The
    // pointer must be reset, as TabShown tests it.
    delete fraCustomFields;
    fraCustomFields = nullptr;
    if (FComments) {
        // The editor goes before the page's remaining widgets, so that deleting the host cannot
        // take it first and leave this pointer dangling.
        delete FComments;
        FComments = nullptr;
        // Removes the host made in TabShown. Only direct children are listed, because each deletes
        // its own children; a recursive list would delete those twice.
        qDeleteAll(
            pgcMain->widget(2)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    }
}

void TfrmPatientEditor::NextClick() {
    // Wraps round: with four pages, page 3 is followed by (3 + 1) % 4 = 0.
    const int Next = (pgcMain->currentIndex() + 1) % pgcMain->count();
    // Runs TabShown before it returns, so a page built on first show has its widgets by the time
    // the focus is set below.
    pgcMain->setCurrentIndex(Next);
    if (QWidget *Page = pgcMain->widget(Next))
        if (QWidget *First = Page->nextInFocusChain(); First && Page->isAncestorOf(First))
            First->setFocus();
}

// Gate for printing and for leaving the editor: true when there was nothing to save or the save
// worked. On false the caller must stop.
bool TfrmPatientEditor::SaveFirst() {
    if (!Modified())
        return true;
    return Save(false, true, true);
}

void TfrmPatientEditor::CentralClick() {
    if (!SaveFirst())
        return;
    // Read after the save and before Close, while the record is still at hand.
    const std::int32_t ID = PatientID();
    // The window is opened through a registered function. Where none is set, the editor just
    // closes.
    if (const auto &Open = CommonNotificationsPatientWindows().OpenCentral)
        Open(ID);
    Close();
}

void TfrmPatientEditor::ManagerClick() {
    if (!SaveFirst())
        return;
    // The manager is opened for no particular patient, so unlike CentralClick no id is passed on.
    ManagePatientsMDI(nullptr);
    Close();
}
