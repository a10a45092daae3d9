/*
 * Shows one template broker's items as a tree of inspector rows and records the user's answers in
 * a client dataset, which reaches the database only on Save. Init reads the patient and the
 * broker, opens the answers and then builds the top level; deeper levels are read when their row
 * is first opened, or from one snapshot of the broker during Expand All. An edit goes through
 * RecordEdit, which keeps the answers consistent with their parents and exclusive groups, and then
 * the preview is drawn again. Quick and past picks replace the whole set of answers and rebuild
 * the rows from it. The rows, the item objects and the two lookups point at one another, so they
 * are cleared together.
 */
#include "uTemplateSelectionSubform.h"
#include "uQuickPickEditor.h"
#include "uQuickPickManager.h"
#include "uTemplateData.h"

#include "uChartsGlobals.h"
#include "uEncounterNoteEngine.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "RichText/RVBuilder.h"
#include "UI/Fonts.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

KV_DEFINE_CLASS(TfrmTemplateSelectionSubform, TfrmZOLTDBForm)

namespace {

QString TssText(const char *Source) {
    return QCoreApplication::translate("uTemplateSelectionSubform", Source);
}

// The ParentID that top-level items carry; it is also the key of the top level in
// TWholeBroker::Children.
const QString TssTopLevel = QStringLiteral("-1");
const QString TssTrue = QStringLiteral("T");

QString TssField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// Only an exact "T" is true; "F", an empty or null field and a lower-case "t" all count as false.
bool TssFlag(TDataSet &Data, const char *Name) {
    return TssField(Data, Name) == TssTrue;
}

// Without a login this gives -1, which is then used both to look up quick picks and as the USERID
// of new answers.
int TssUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

// The user's TEMPLATEFONTSIZE; 0 (the form's own size) without a login or the item.
int TssFontSize() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return 0;
    // A lookup or conversion that raises ends as size 0, which Init takes as "leave the font
    // alone", so a missing setting does not keep the form from opening.
    try {
        return Globals->Login->LookUpItem(QStringLiteral("TEMPLATEFONTSIZE"))->AsInteger();
    } catch (const Exception &) {
        return 0;
    }
}

bool TssConfirm(const QString &Message) {
    return AppMsgBox(TssText("Confirm"), TssText("Confirm"), Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

// The sex criterion: "A" or blank for everybody, "M" and "F" for a patient of that sex only.
bool TssOffered(const QString &Criterion, const QString &Sex) {
    // An item marked "M" is left out not only for "F" but also when the patient's sex is blank or
    // unknown, and a criterion other than "A", "M", "F" or blank is offered to nobody. The
    // criterion is trimmed; the patient's sex is compared as stored.
    const QString C = Criterion.trimmed();
    return C.isEmpty() || C == QLatin1String("A") ||
           (C == QLatin1String("M") && Sex == QLatin1String("M")) ||
           (C == QLatin1String("F") && Sex == QLatin1String("F"));
}

} // namespace

// One item as a level reads it, from the database or from the whole broker read at once.
struct TTemplateSelectionItemRecord {
    QString TemplateItemID;
    QString ParentID;
    QString Name;
    QString Type;
    QString CriteriaSex;
    bool HasChild = false;
    int OrderID = 0;
    int GroupID = 0;
    QString GrammaticText;
    QString PosText;
    QString NegText;
    bool NewLineBefore = false;
    bool NewLineAfter = false;
    bool RenderInParent = false;

    // Copies the row the dataset stands on without moving it; the caller runs the loop. LoadLevel
    // and ReadWholeBroker both read through here, so a level looks the same whichever way it was
    // fetched.
    static TTemplateSelectionItemRecord Read(TDataSet &Items) {
        TTemplateSelectionItemRecord R;
        R.TemplateItemID = TssField(Items, "TEMPLATEITEMID");
        R.ParentID = TssField(Items, "PARENTID");
        R.Name = TssField(Items, "TEMPLATEITEMNAME");
        R.Type = TssField(Items, "TEMPLATEITEMTYPE");
        R.CriteriaSex = TssField(Items, "CRITERIASEX");
        R.HasChild = TssFlag(Items, "HASCHILD");
        R.OrderID = Items.FieldByName(QStringLiteral("ORDERID"))->AsInteger();
        R.GroupID = Items.FieldByName(QStringLiteral("GROUPID"))->AsInteger();
        R.GrammaticText = TssField(Items, "GRAMMATICTEXT");
        R.PosText = TssField(Items, "POSTEXT");
        R.NegText = TssField(Items, "NEGTEXT");
        R.NewLineBefore = TssFlag(Items, "NEWLINEBEFORE");
        R.NewLineAfter = TssFlag(Items, "NEWLINEAFTER");
        R.RenderInParent = TssFlag(Items, "RENDERINPARENT");
        return R;
    }
};

// A snapshot that replaces the queries of LoadLevel and PickList while FWhole is set. It lives
// only for the length of one Expand All, so rows opened later see the database as it is then.
struct TfrmTemplateSelectionSubform::TWholeBroker {
    // Each parent's items in their order, and each pick-list item's values.
    QHash<QString, std::vector<TTemplateSelectionItemRecord>> Children;
    QHash<QString, QStringList> PickLists;
};

// A saved answer being applied: a quick pick's row (the rest comes from the item as it is now)
// or an earlier section's value.
struct TfrmTemplateSelectionSubform::TPickRow {
    QString TemplateItemID;
    QString ItemType;
    QString ItemValue;
    // Kept as the field's raw value and written back with SetValue, so the memo is not converted
    // to a text on the way.
    Variant ItemMemoValue;
    QString DetailID;
    QString ParentID;
    int OrderID = 0;
    QString GrammaticText;
    // The flags stay the stored texts ("T" and the like), because they are only copied from one
    // value row to another.
    QString NewLineAfter;
    QString NewLineBefore;
    QString RenderInParent;
    QString PosText;
    QString NegText;

    // A quick pick's row, or with Layout an earlier section's value with its layout columns.
    static TPickRow Read(TDataSet &Rows, bool Layout) {
        TPickRow Row;
        Row.TemplateItemID = TssField(Rows, "TEMPLATEITEMID");
        Row.ItemType = TssField(Rows, "ITEMTYPE");
        Row.ItemValue = TssField(Rows, "ITEMVALUE");
        Row.ItemMemoValue = Rows.FieldByName(QStringLiteral("ITEMMEMOVALUE"))->Value();
        Row.DetailID = TssField(Rows, "DETAILID");
        if (!Layout)
            return Row;
        Row.ParentID = TssField(Rows, "PARENTID");
        Row.OrderID = Rows.FieldByName(QStringLiteral("ORDERID"))->AsInteger();
        Row.GrammaticText = TssField(Rows, "GRAMMATICTEXT");
        Row.NewLineAfter = TssField(Rows, "NEWLINEAFTER");
        Row.NewLineBefore = TssField(Rows, "NEWLINEBEFORE");
        Row.RenderInParent = TssField(Rows, "RENDERINPARENT");
        Row.PosText = TssField(Rows, "POSTEXT");
        Row.NegText = TssField(Rows, "NEGTEXT");
        return Row;
    }
};

TfrmTemplateSelectionSubform::TfrmTemplateSelectionSubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    setObjectName(QStringLiteral("frmTemplateSelectionSubform"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    barMain = new QToolBar(this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Layout->addWidget(barMain);
    // Adds a button and, when Click is given, runs the method inside Guarded.
    const auto Add = [this](const QString &Caption, const char *Name,
                            void (TfrmTemplateSelectionSubform::*Click)()) {
        QAction *Action = barMain->addAction(Caption);
        Action->setObjectName(QLatin1String(Name));
        if (Click)
            connect(Action, &QAction::triggered, this,
                    [this, Click] { Guarded([&] { (this->*Click)(); }); });
        return Action;
    };
    itmExpandAll = Add(TssText("Expand All"), "itmExpandAll",
                       &TfrmTemplateSelectionSubform::itmExpandAllClick);
    itmCollapseAll = Add(TssText("Collapse All"), "itmCollapseAll",
                         &TfrmTemplateSelectionSubform::itmCollapseAllClick);
    // Has no handler: insMainBeforeExpand reads the checked state each time a row opens.
    itmSmartExpand = Add(TssText("Smart Expand"), "itmSmartExpand", nullptr);
    itmSmartExpand->setCheckable(true);
    barMain->addSeparator();
    itmClear = Add(TssText("Clear"), "itmClear", &TfrmTemplateSelectionSubform::itmClearClick);
    itmSaveAsQuickPick = Add(TssText("Save as Quick Pick"), "itmSaveAsQuickPick",
                             &TfrmTemplateSelectionSubform::itmSaveAsQuickPickClick);
    barMain->addSeparator();
    mnuQuick = new QMenu(this);
    mnuQuick->setObjectName(QStringLiteral("mnuQuick"));
    itmQuick = barMain->addAction(TssText("Quick (0)"));
    itmQuick->setObjectName(QStringLiteral("itmQuick"));
    itmQuick->setMenu(mnuQuick);
    mnuPast = new QMenu(this);
    mnuPast->setObjectName(QStringLiteral("mnuPast"));
    itmPast = barMain->addAction(TssText("Past (0)"));
    itmPast->setObjectName(QStringLiteral("itmPast"));
    itmPast->setMenu(mnuPast);
    // These two actions have no click handler of their own, so the button has to open its menu at
    // once instead of waiting for a long press or an arrow.
    for (QAction *Menu : {itmQuick, itmPast})
        if (auto *Button = qobject_cast<QToolButton *>(barMain->widgetForAction(Menu)))
            Button->setPopupMode(QToolButton::InstantPopup);

    insMain = new TInspector(this);
    insMain->setObjectName(QStringLiteral("insMain"));
    insMain->SetName(QStringLiteral("insMain"));
    insMain->setParent(this);
    // insMainClick already opens and closes a category on a click; expansion by double click as
    // well would compete with it.
    insMain->setExpandsOnDoubleClick(false);
    insMain->SetDividerPos(149);
    Layout->addWidget(insMain, 1);
    insMain->OnEdited = [this](TObject *Sender, TInspectorRow *Row) { insMainEdited(Sender, Row); };
    insMain->OnBeforeExpand = [this](TObject *Sender, TInspectorRow *Row) {
        insMainBeforeExpand(Sender, Row);
    };
    insMain->OnClickRow = [this](TObject *Sender, TInspectorRow *Row) {
        insMainClick(Sender, Row);
    };
    // Only categories of the top level are bold; a nested category looks like its neighbours.
    insMain->OnCaptionBold = [](TInspectorRow *Row) {
        return Row->Kind() == TInspectorRowKind::irkCategory && !Row->ParentRow();
    };
    insMain->OnDrawCell = [this](TInspectorRow *Row, int Column, TInspectorCellStyle &Style) {
        insMainDrawCaption(Row, Column, Style);
    };
    insMain->OnGetEditColor = [this](TInspectorRow *Row, TColor &Color, TColor &TextColor) {
        insMainGetEditColor(Row, Color, TextColor);
    };

    qryValues = new TZOLTAbstractQuery(this);
    qryValues->SetName(QStringLiteral("qryValues"));
    qryValues->SQL()->SetText(QStringLiteral("SELECT * FROM ChTmpVal\nWHERE BridgeID = :BridgeID"));
    // The provider below finds the row to update by its key fields alone, so the key has to be
    // marked each time the query opens.
    qryValues->AfterOpen = [](TDataSet *DataSet) {
        ZOLTAdminMarkKey(DataSet, {QStringLiteral("VALUEITEMID")});
    };
    auto *Provider = new TDataSetProvider(this);
    Provider->SetDataSet(qryValues);
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    // Edits, deletions and new answers collect here and are written by Save; closing the dataset
    // without that drops them.
    cdsValues = new TClientDataSet(this);
    cdsValues->SetName(QStringLiteral("cdsValues"));
    cdsValues->SetProvider(Provider);
}

TfrmTemplateSelectionSubform::~TfrmTemplateSelectionSubform() {
    // The rows go before the items they point at.
    if (insMain) {
        // These handlers look up items through this form, so they are taken off before the rows
        // go. ClearRows runs here in the body because the members, FItems among them, are
        // destroyed only after it.
        insMain->OnEdited = nullptr;
        insMain->OnBeforeExpand = nullptr;
        insMain->OnDrawCell = nullptr;
        insMain->OnGetEditColor = nullptr;
        insMain->ClearRows();
    }
}

// May be called again for another section. The order matters: AddItemRow needs the patient's sex
// to have been read and the answers to be open, and the preview needs the answers too. The menus
// come last and depend only on the IDs stored at the top.
void TfrmTemplateSelectionSubform::Init(const QString &TemplateBrokerID, const QString &BridgeID,
                                        std::int32_t PatientID, TTemplateSelectionModified AModifed,
                                        QWidget *Control, TRichViewEdit *Preview,
                                        TField *TempBrkLblField) {
    FTemplateBrokerID = TemplateBrokerID;
    FBridgeID = BridgeID;
    FPatientID = PatientID;
    FOnModified = std::move(AModifed);
    FPreview = Preview;
    FLabelField = TempBrkLblField;
    if (FValueMarker.isNull() && ChartsGlobals())
        FValueMarker = ChartsGlobals()->Image(QStringLiteral("GreenDot"));
    // The engine and its render data are made once and only when there is a preview; a later Init
    // keeps them, and RefreshPreview does nothing without them.
    if (FPreview && !FEngine) {
        FEngine = new TfrmEncounterNoteEngine(this, true);
        FRenderData = std::make_unique<TEncRenderData>();
    }
    {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT Sex FROM Patients WHERE PatientID = :PatientID"));
        Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        Query.Open();
        // An unknown patient leaves the sex empty, so only items without a sex restriction are
        // offered.
        FPatientSex =
            Query.Eof() ? QString() : Query.FieldByName(QStringLiteral("Sex"))->AsString();
    }
    {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral(
            "SELECT AddLayer FROM ChTmpBrk WHERE TemplateBrokerID = :TemplateBrokerID"));
        Query.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(TemplateBrokerID);
        Query.Open();
        FAddLayer = !Query.Eof() && TssFlag(Query, "AddLayer");
    }
    OpenValues();
    // Set before the rows are built. A size of 0 or less keeps the inspector's own font.
    if (const int Size = TssFontSize(); Size > 0)
        insMain->Font()->SetSize(Size);
    ReloadAll();
    RefreshPreview();
    BuildQuickMenu();
    BuildPastMenu();
    // A form that is not yet a child of Control is embedded. One that already is a child is only
    // added to Control's layout, and only when indexOf gives -1, so a second Init with the same
    // Control does not add it twice.
    if (Control && parentWidget() != Control)
        ZOLTEmbedPanelForm(this, Control);
    else if (Control && Control->layout() && Control->layout()->indexOf(this) < 0)
        Control->layout()->addWidget(this);
    show();
}

void TfrmTemplateSelectionSubform::OpenValues() {
    cdsValues->Close();
    // Without a section the answers live in memory only, and a text is as long as a
    // caption's column.
    FMaxTextLength = FBridgeID.isEmpty() ? 50 : 200;
    // The parameter is set while the client dataset is closed, so that opening it fetches the
    // answers of the new section and not those of the one before.
    qryValues->ParamByName(QStringLiteral("BridgeID"))->SetAsString(FBridgeID);
    cdsValues->Open();
    // Answers are sorted by parent and, within one parent, by the item's order; RefreshPreview
    // hands the dataset to the engine in this order.
    cdsValues->SetIndexFieldNames(QStringLiteral("PARENTID;ORDERID"));
}

TDataSet *TfrmTemplateSelectionSubform::Values() const {
    return cdsValues;
}

QString TfrmTemplateSelectionSubform::LabelText() const {
    return FLabelField ? FLabelField->AsString() : QString();
}

// The rows go first, then the lookups and last FItems, which owns the items that both lookups
// point at. Clearing only some of them would leave dangling pointers.
void TfrmTemplateSelectionSubform::ClearRows() {
    insMain->ClearRows();
    FItemOfRow.clear();
    FItemByID.clear();
    FItems.clear();
}

void TfrmTemplateSelectionSubform::ReloadAll() {
    // An open editor belongs to a row that is about to be deleted, so it is closed before the rows
    // go.
    if (insMain->Editing())
        insMain->HideEditor();
    insMain->BeginUpdate();
    try {
        ClearRows();
        // Only the top level is read here. Deeper levels come back when their rows are opened, so
        // a reload also closes the tree.
        LoadLevel(nullptr);
    } catch (...) {
        insMain->EndUpdate();
        throw;
    }
    insMain->EndUpdate();
}

QStringList TfrmTemplateSelectionSubform::PickList(const QString &TemplateItemID) {
    // During Expand All the values come from the snapshot; an item without values has no entry
    // there and gets an empty list, as it would from the query.
    if (FWhole)
        return FWhole->PickLists.value(TemplateItemID);
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT ListValue FROM ChTmpLst\n"
                                        "WHERE TemplateItemID = :TemplateItemID\n"
                                        "ORDER BY TemplateItemID, OrderID"));
    Query.ParamByName(QStringLiteral("TemplateItemID"))->SetAsString(TemplateItemID);
    Query.Open();
    QStringList Values;
    for (; !Query.Eof(); Query.Next())
        Values << Query.FieldByName(QStringLiteral("ListValue"))->AsString();
    return Values;
}

// Reads the children of ParentRow, or the top level for null, and puts them in place of what the
// row holds. A given ParentRow must have an item, since its ID is the query's ParentID;
// insMainBeforeExpand checks that first.
void TfrmTemplateSelectionSubform::LoadLevel(TInspectorRow *ParentRow) {
    // Silences SetModified while rows are filled. The former state is put back instead of false,
    // so a load that runs inside another one does not switch the outer one's silence off.
    const bool WasLoading = std::exchange(FLoading, true);
    const QString ParentID = ParentRow ? ItemOf(ParentRow)->TemplateItemID : TssTopLevel;
    std::vector<TTemplateSelectionItemRecord> Records;
    // The snapshot is already sorted by OrderID within each parent, so both branches give the same
    // order.
    if (FWhole) {
        Records = FWhole->Children.value(ParentID);
    } else {
        TZOLTAbstractQuery Items;
        Items.SQL()->SetText(
            QStringLiteral("SELECT * FROM ChTmpItm\n"
                           "WHERE TemplateBrokerID = :TemplateBrokerID AND ParentID = :ParentID\n"
                           "ORDER BY TemplateBrokerID, OrderID"));
        Items.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(FTemplateBrokerID);
        Items.ParamByName(QStringLiteral("ParentID"))->SetAsString(ParentID);
        Items.Open();
        for (; !Items.Eof(); Items.Next())
            Records.push_back(TTemplateSelectionItemRecord::Read(Items));
    }
    // What is removed is the placeholder that AddItemRow put under a row with children. It has no
    // TItem, so the lookups need no cleaning. Deleting from the end keeps the remaining indexes
    // right.
    if (ParentRow)
        while (ParentRow->Count() > 0)
            insMain->DeleteRow(ParentRow->Items(ParentRow->Count() - 1));
    insMain->BeginAdd(ParentRow);
    try {
        // The sex filter works here and not in the SQL. An item left out gets no row, so its whole
        // branch cannot be reached either.
        for (const TTemplateSelectionItemRecord &Record : Records)
            if (TssOffered(Record.CriteriaSex, FPatientSex))
                AddItemRow(Record, ParentRow);
    } catch (...) {
        // EndAdd and the former FLoading are restored on both ways out. Without this a failed
        // query for a pick list would leave the inspector in its adding state and later edits
        // unreported.
        insMain->EndAdd();
        FLoading = WasLoading;
        throw;
    }
    insMain->EndAdd();
    FLoading = WasLoading;
}

// Makes the row that fits the item's type, fills it from a recorded answer if there is one, and
// enters the item in both lookups. FItems owns the item; the row and the lookups only point at it.
void TfrmTemplateSelectionSubform::AddItemRow(const TTemplateSelectionItemRecord &Record,
                                              TInspectorRow *ParentRow) {
    auto Item = std::make_unique<TItem>();
    Item->TemplateItemID = Record.TemplateItemID;
    Item->TemplateParentID = Record.ParentID;
    Item->TemplateItemType = Record.Type;
    Item->OrderID = Record.OrderID;
    Item->GroupID = Record.GroupID;
    Item->GrammaticText = Record.GrammaticText;
    Item->PosText = Record.PosText;
    Item->NegText = Record.NegText;
    Item->NewLineBefore = Record.NewLineBefore;
    Item->NewLineAfter = Record.NewLineAfter;
    Item->RenderInParent = Record.RenderInParent;
    QString Value;
    // A successful LocateValue leaves cdsValues on the answer, and the fields are read from that
    // position.
    if (LocateValue(Record.TemplateItemID)) {
        Item->ValueItemID = TssField(*cdsValues, "VALUEITEMID");
        // The type stored with the answer says which field holds it, not the item's present type,
        // because the item may have been changed since the answer was given.
        Value = TssField(*cdsValues, "ITEMTYPE") == QLatin1String("M")
                    ? TssField(*cdsValues, "ITEMMEMOVALUE")
                    : TssField(*cdsValues, "ITEMVALUE");
    }
    TInspectorRow *Row = nullptr;
    const QString &Type = Record.Type;
    if (Type == QLatin1String("G")) {
        Row = insMain->AddRow<TInspectorCategoryRow>(ParentRow);
    } else if (Type == QLatin1String("T")) {
        auto *Text = insMain->AddRow<TInspectorTextRow>(ParentRow);
        Text->SetMaxLength(FMaxTextLength);
        Row = Text;
    } else if (Type == QLatin1String("B")) {
        auto *Check = insMain->AddRow<TInspectorCheckRow>(ParentRow);
        Check->SetValueChecked(TssTrue);
        // Unchecked is the empty text and not "F", because RecordEdit takes an empty value as "no
        // answer" and deletes the row.
        Check->SetValueUnchecked(QString());
        Row = Check;
    } else if (Type == QLatin1String("P")) {
        auto *Pair = insMain->AddRow<TInspectorComplexRow>(ParentRow);
        const struct {
            const char *Caption;
            const char *Checked;
        } Parts[] = {{"Positive", "T"}, {"Negative", "F"}};
        // Both boxes get the same text and each compares it with its own checked value: "T" checks
        // Positive only, "F" checks Negative only and an empty text neither. A pair can therefore
        // be unanswered as well as positive or negative.
        for (const auto &P : Parts) {
            TInspectorCheckRow *Part = Pair->AddCheckPart(TssText(P.Caption));
            Part->SetValueChecked(QLatin1String(P.Checked));
            Part->SetValueUnchecked(QString());
            Part->SetText(Value);
        }
        Item->InComplex = true;
        Row = Pair;
    } else if (Type == QLatin1String("D")) {
        Row = insMain->AddRow<TInspectorDateRow>(ParentRow);
    } else if (Type == QLatin1String("I")) {
        auto *Number = insMain->AddRow<TInspectorNumberRow>(ParentRow);
        Number->SetMaxLength(FMaxTextLength);
        Row = Number;
    } else if (Type == QLatin1String("L")) {
        auto *Pick = insMain->AddRow<TInspectorPickRow>(ParentRow);
        Pick->SetItems(PickList(Record.TemplateItemID));
        Pick->SetMaxLength(FMaxTextLength);
        Row = Pick;
    } else if (Type == QLatin1String("M")) {
        Row = insMain->AddRow<TInspectorMemoRow>(ParentRow);
        Row->SetLineCount(3);
    } else {
        // An item of any other type gets no row and is dropped, together with its branch.
        return;
    }
    // The counter goes on over reloads, so a rebuilt row does not take the name of an earlier one.
    Row->SetName(QStringLiteral("Node") + QString::number(++FNodeCounter));
    Row->SetCaption(Record.Name);
    // Marked as it was read: a stored answer; the colours follow the edits.
    if (!Item->ValueItemID.isEmpty())
        Row->SetImage(FValueMarker);
    // A pair's value went into its two boxes above and is not set on the pair's own row.
    if (!Value.isEmpty() && !Item->InComplex)
        Row->SetText(Value);
    Item->Row = Row;
    FItemOfRow.insert(Row, Item.get());
    // Should an ID occur twice, the first row keeps it; FItemOfRow still knows both.
    if (!FItemByID.contains(Item->TemplateItemID))
        FItemByID.insert(Item->TemplateItemID, Item.get());
    if (Record.HasChild) {
        // Opened first, the row reads its children in place of this one.
        Row->SetExpanded(false);
        insMain->AddRow<TInspectorTextRow>(Row)->SetReadOnly(true);
    }
    // The lookups keep pointing at the same object after the move, and also when the vector grows,
    // since only the owning pointer changes place.
    FItems.push_back(std::move(Item));
}

TfrmTemplateSelectionSubform::TItem *
TfrmTemplateSelectionSubform::ItemOf(TInspectorRow *Row) const {
    // The boxes of a pair have no item of their own: an edit or a click in one of them counts for
    // the pair. A null row, or a placeholder, gives null.
    if (Row && Row->IsPart())
        Row = Row->ParentRow();
    return FItemOfRow.value(Row);
}

// Finds only items whose level has been loaded; one below a row that was never opened gives null.
TInspectorRow *TfrmTemplateSelectionSubform::ItemRow(const QString &TemplateItemID) const {
    TItem *Item = FItemByID.value(TemplateItemID);
    return Item ? Item->Row : nullptr;
}

TfrmTemplateSelectionSubform::TItem *
TfrmTemplateSelectionSubform::ParentItem(const TItem &Item) const {
    // Null for a top-level item, which ends the upward steps of RecordEdit.
    return Item.Row ? ItemOf(Item.Row->ParentRow()) : nullptr;
}

QString TfrmTemplateSelectionSubform::ItemText(const TItem &Item) const {
    // Both boxes hold the same text, as AddItemRow and SetItemText see to, so the first one speaks
    // for the pair, for "F" as well.
    if (Item.InComplex)
        return static_cast<TInspectorComplexRow *>(Item.Row)->Parts(0)->Text();
    return Item.Row->Text();
}

void TfrmTemplateSelectionSubform::SetItemText(TItem &Item, const QString &Value) {
    if (!Item.InComplex) {
        Item.Row->SetText(Value);
        return;
    }
    auto *Pair = static_cast<TInspectorComplexRow *>(Item.Row);
    // Setting "F" on both boxes clears Positive and checks Negative in one go; an empty text
    // clears both.
    for (int I = 0; I < Pair->PartCount(); ++I)
        Pair->Parts(I)->SetText(Value);
}

// -- opening and closing rows

void TfrmTemplateSelectionSubform::insMainBeforeExpand(TObject *, TInspectorRow *Row) {
    TItem *Item = ItemOf(Row);
    // Loaded is set only after the level was read, so a failed query is tried again at the next
    // opening. Later openings keep the rows and their texts.
    if (Item && !Item->Loaded) {
        LoadLevel(Row);
        Item->Loaded = true;
    }
    if (!itmSmartExpand->isChecked())
        return;
    // With Smart Expand only one row per level stays open: its siblings are closed, while the rows
    // above it, being on other levels, stay open.
    TInspectorRow *Parent = Row->ParentRow();
    const int Count = Parent ? Parent->Count() : insMain->Count();
    for (int I = 0; I < Count; ++I) {
        TInspectorRow *Sibling = Parent ? Parent->Items(I) : insMain->Items(I);
        if (Sibling != Row && Sibling->Expanded() && Sibling->Count() > 0)
            Sibling->SetExpanded(false);
    }
}

void TfrmTemplateSelectionSubform::insMainClick(TObject *, TInspectorRow *Row) {
    // Only categories react to a click, since in the other rows it goes to the value being edited.
    if (Row && Row->Kind() == TInspectorRowKind::irkCategory && Row->Count() > 0)
        Row->SetExpanded(!Row->Expanded());
}

// Fetches the items and pick-list values with two queries in place of one for each level and each
// list. The snapshot is handed to FWhole only when complete, so a failed query leaves FWhole as it
// was.
void TfrmTemplateSelectionSubform::ReadWholeBroker() {
    auto Whole = std::make_unique<TWholeBroker>();
    {
        TZOLTAbstractQuery Items;
        Items.SQL()->SetText(QStringLiteral("SELECT * FROM ChTmpItm\n"
                                            "WHERE TemplateBrokerID = :TemplateBrokerID\n"
                                            "ORDER BY TemplateBrokerID, ParentID, OrderID"));
        Items.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(FTemplateBrokerID);
        Items.Open();
        for (; !Items.Eof(); Items.Next()) {
            TTemplateSelectionItemRecord Record = TTemplateSelectionItemRecord::Read(Items);
            // The query sorts by parent and then OrderID, so appending alone puts each parent's
            // children in display order.
            Whole->Children[Record.ParentID].push_back(std::move(Record));
        }
    }
    TZOLTAbstractQuery Lists;
    Lists.SQL()->SetText(
        QStringLiteral("SELECT ChTmpLst.TemplateItemID, ChTmpLst.ListValue FROM ChTmpLst\n"
                       "INNER JOIN ChTmpItm ON ChTmpItm.TemplateItemID = ChTmpLst.TemplateItemID\n"
                       "WHERE ChTmpItm.TemplateBrokerID = :TemplateBrokerID\n"
                       "ORDER BY ChTmpLst.TemplateItemID, ChTmpLst.OrderID"));
    Lists.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(FTemplateBrokerID);
    Lists.Open();
    for (; !Lists.Eof(); Lists.Next())
        Whole->PickLists[Lists.FieldByName(QStringLiteral("TemplateItemID"))->AsString()]
            << Lists.FieldByName(QStringLiteral("ListValue"))->AsString();
    FWhole = std::move(Whole);
}

void TfrmTemplateSelectionSubform::ExpandAllRows(TInspectorRow *Parent) {
    const int Count = Parent ? Parent->Count() : insMain->Count();
    for (int I = 0; I < Count; ++I) {
        TInspectorRow *Row = Parent ? Parent->Items(I) : insMain->Items(I);
        if (Row->Count() == 0)
            continue;
        // Opening the row runs insMainBeforeExpand, which replaces the placeholder with the real
        // children, so the recursion must come after it. Count stays right, because only rows
        // below this level are added or removed.
        Row->SetExpanded(true);
        ExpandAllRows(Row);
    }
}

void TfrmTemplateSelectionSubform::itmExpandAllClick() {
    // Left on, it would close each sibling again as soon as the next one opened.
    itmSmartExpand->setChecked(false);
    if (insMain->Editing())
        insMain->PostEditor();
    // Every level at once: the broker is read in one go and the view laid out once.
    ReadWholeBroker();
    insMain->BeginUpdate();
    try {
        ExpandAllRows(nullptr);
    } catch (...) {
        // The snapshot must go on failure too; otherwise rows opened later would be filled from
        // old data.
        FWhole.reset();
        insMain->EndUpdate();
        throw;
    }
    FWhole.reset();
    insMain->EndUpdate();
}

void TfrmTemplateSelectionSubform::itmCollapseAllClick() {
    if (insMain->Editing())
        insMain->PostEditor();
    insMain->BeginUpdate();
    // Goes through the rows of every level, so a branch opened again shows its inner rows closed.
    for (TInspectorRow *Row : insMain->AllRows())
        if (Row->Count() > 0)
            Row->SetExpanded(false);
    insMain->EndUpdate();
}

// -- recording

bool TfrmTemplateSelectionSubform::LocateValue(const QString &TemplateItemID) {
    // On success cdsValues stands on the answer found, and callers go on to read, edit or delete
    // that current row. They have to do so before anything else moves the dataset.
    return cdsValues->Active() && !cdsValues->IsEmpty() &&
           cdsValues->Locate(QStringLiteral("TEMPLATEITEMID"), Variant(TemplateItemID));
}

void TfrmTemplateSelectionSubform::SetModified() {
    if (FLoading)
        return;
    // Tells the owner only of the change from unmodified to modified. Save resets the flag, so the
    // next edit after it is reported again.
    const bool Was = std::exchange(FModified, true);
    if (!Was && FOnModified)
        FOnModified();
}

void TfrmTemplateSelectionSubform::insMainEdited(TObject *, TInspectorRow *Row) {
    TItem *Item = ItemOf(Row);
    if (!Item)
        return;
    SetModified();
    // For a pair, Row is the box that was clicked, so the text is "T" or "F" when it was checked
    // and empty when it was unchecked.
    RecordEdit(*Item, Row->Text());
    RefreshPreview();
}

// Brings cdsValues in line with one item's new value. An existing answer is changed, or deleted
// for an empty value; a new one is appended, after which its exclusive group is cleared and the
// rows above are given an answer. It calls itself for parents and siblings. It does not report the
// change; callers use SetModified for that.
void TfrmTemplateSelectionSubform::RecordEdit(TItem &Item, const QString &Value) {
    if (!cdsValues->Active())
        return;
    if (LocateValue(Item.TemplateItemID)) {
        if (!Value.isEmpty()) {
            // Changing an existing answer keeps its VALUEITEMID and returns without touching the
            // group or the parents; those were settled when the answer was added.
            cdsValues->Edit();
            cdsValues
                ->FieldByName(TssField(*cdsValues, "ITEMTYPE") == QLatin1String("M")
                                  ? QStringLiteral("ITEMMEMOVALUE")
                                  : QStringLiteral("ITEMVALUE"))
                ->SetAsString(Value);
            cdsValues->Post();
            // Of a pair's two boxes only the one just checked shows checked.
            if (Item.InComplex)
                SetItemText(Item, Value);
            return;
        }
        cdsValues->Delete();
        Item.ValueItemID.clear();
        if (Item.InComplex)
            SetItemText(Item, Value);
        // The last answer under a row takes the row's mark with it, and so on upwards.
        if (cdsValues->Locate(QStringLiteral("PARENTID"), Variant(Item.TemplateParentID)))
            return;
        if (TItem *Parent = ParentItem(Item)) {
            // The text is cleared by hand because the inspector did not make this change;
            // RecordEdit only updates the dataset for a row that is not a pair.
            SetItemText(*Parent, QString());
            RecordEdit(*Parent, QString());
        }
        return;
    }
    // Emptying an item that has no answer changes nothing, which also ends recursive calls for
    // rows without a recorded value.
    if (Value.isEmpty())
        return;
    const bool Memo = Item.TemplateItemType == QLatin1String("M");
    // The new ID is kept in the item as well as in the row appended below.
    Item.ValueItemID = ZOLTEditorNewStringID();
    cdsValues->Append();
    const auto Set = [this](const char *Name, const QString &Text) {
        cdsValues->FieldByName(QLatin1String(Name))->SetAsString(Text);
    };
    Set("VALUEITEMID", Item.ValueItemID);
    Set("BRIDGEID", FBridgeID);
    cdsValues->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(Item.OrderID);
    cdsValues->FieldByName(QStringLiteral("USERID"))->SetAsInteger(TssUserID());
    Set("ITEMTYPE", Item.TemplateItemType);
    // A memo's text goes to its own field; AddItemRow and the edit above choose the field by the
    // ITEMTYPE written here.
    Set(Memo ? "ITEMMEMOVALUE" : "ITEMVALUE", Value);
    Set("PARENTID", Item.TemplateParentID);
    Set("TEMPLATEITEMID", Item.TemplateItemID);
    // The layout is copied into the answer, so a later past pick can bring back the section as it
    // was laid out, even if the item has been changed in the meantime.
    Set("GRAMMATICTEXT", Item.GrammaticText);
    Set("NEWLINEAFTER", ZOLTLib::BoolToStr(Item.NewLineAfter));
    Set("NEWLINEBEFORE", ZOLTLib::BoolToStr(Item.NewLineBefore));
    Set("RENDERINPARENT", ZOLTLib::BoolToStr(Item.RenderInParent));
    Set("POSTEXT", Item.PosText);
    Set("NEGTEXT", Item.NegText);
    cdsValues->Post();
    if (Item.InComplex)
        SetItemText(Item, Value);
    TItem *Parent = ParentItem(Item);
    // One answer of an exclusive group among the row's siblings; the top level has no group.
    if (Item.GroupID > 0 && Parent) {
        TInspectorRow *ParentRow = Parent->Row;
        for (int I = 0; I < ParentRow->Count(); ++I) {
            TItem *Sibling = ItemOf(ParentRow->Items(I));
            if (!Sibling || Sibling == &Item || Sibling->GroupID != Item.GroupID ||
                ItemText(*Sibling).isEmpty())
                continue;
            // The new answer is already posted at this point. When the recursive call deletes the
            // sibling's row, it therefore still finds an answer under the same parent and leaves
            // the parent's value alone. Clearing the siblings before posting would empty the
            // parent and perhaps the rows above it.
            SetItemText(*Sibling, QString());
            RecordEdit(*Sibling, QString());
        }
    }
    // Every row above an answer holds a value: "T" where it has none yet. An answer it holds
    // already stays (a pair answered negative is not turned positive by its children).
    if (Parent && ItemText(*Parent).isEmpty()) {
        SetItemText(*Parent, TssTrue);
        // Appending the parent's value runs the same steps for the parent: it clears the parent's
        // own exclusive group and marks the next row up, until a row already holds a value or the
        // top is reached.
        RecordEdit(*Parent, TssTrue);
    }
}

void TfrmTemplateSelectionSubform::RefreshPreview() {
    if (!FPreview || !FEngine)
        return;
    // The old preview is cleared even when the answers are closed, so it does not show those of an
    // earlier section.
    FPreview->Clear();
    if (!cdsValues->Active())
        return;
    // Rendering moves through the dataset, so its position is noted here and restored at the end,
    // provided the row still exists.
    const TBookmark Here = cdsValues->GetBookmark();
    cdsValues->DisableControls();
    try {
        cdsValues->First();
        TRVDocumentBuilder Builder(*FPreview->document(), FPreview->Style());
        FRenderData->RichView = &Builder;
        FEngine->RenderUserValues(*FRenderData, *cdsValues);
        // Builder is local to this block, so the render data must let go of it before the block
        // ends, after an exception as well.
        FRenderData->RichView = nullptr;
    } catch (...) {
        FRenderData->RichView = nullptr;
        cdsValues->EnableControls();
        throw;
    }
    if (!Here.isEmpty() && cdsValues->BookmarkValid(Here))
        cdsValues->GotoBookmark(Here);
    cdsValues->EnableControls();
}

void TfrmTemplateSelectionSubform::Save() {
    // Posts the open editor first, so the text being typed is recorded and saved with the rest.
    if (insMain->Editing())
        insMain->PostEditor();
    if (cdsValues->Active())
        ZOLTAdminApplyInTransaction({cdsValues});
    // Reached only when the transaction went through; if it raises, the form still counts as
    // modified.
    FModified = false;
}

// -- appearance

void TfrmTemplateSelectionSubform::insMainDrawCaption(TInspectorRow *Row, int,
                                                      TInspectorCellStyle &Style) {
    TItem *Item = ItemOf(Row);
    // An answered item is coloured whatever the column, and since the text is read at each
    // drawing, the colour follows an edit without any stored state.
    if (Item && !ItemText(*Item).isEmpty()) {
        Style.Color = clInfoBk;
        Style.TextColor = clInfoText;
    }
}

void TfrmTemplateSelectionSubform::insMainGetEditColor(TInspectorRow *Row, TColor &Color,
                                                       TColor &TextColor) {
    // The user's highlight colours, when switched on, come before the colours of an answered item;
    // with neither, the given colours stay.
    if (TZOLTUIHelper *UI = ZOLTUIHelper(); UI && UI->Highlight()) {
        Color = UI->HighlightBackground();
        TextColor = UI->HighlightFont();
    } else if (TItem *Item = ItemOf(Row); Item && !ItemText(*Item).isEmpty()) {
        Color = clInfoBk;
        TextColor = clInfoText;
    }
}

// -- quick and past picks

void TfrmTemplateSelectionSubform::BuildQuickMenu() {
    // Clearing the menu deletes its actions. The ID and label lists are emptied with it because
    // they run in parallel: the same index means the same quick pick in both.
    mnuQuick->clear();
    FQuickPickIDs.clear();
    FQuickPickLabels.clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT * FROM ChTmpQPk\n"
                       "WHERE TemplateBrokerID = :TemplateBrokerID AND UserID = :UserID"));
    Query.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(FTemplateBrokerID);
    Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(TssUserID());
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const QString ID = TssField(Query, "QUICKPICKID");
        FQuickPickIDs << ID;
        FQuickPickLabels << TssField(Query, "TEMPLATEBROKERLABEL");
        QAction *Entry = mnuQuick->addAction(TssField(Query, "QUICKPICKNAME"));
        // The ID is captured by value, since the query and the loop's variable are gone when the
        // entry is clicked.
        connect(Entry, &QAction::triggered, this,
                [this, ID] { Guarded([&] { ApplyQuickPick(ID); }); });
    }
    const int Count = int(FQuickPickIDs.size());
    itmQuick->setText(TssText("Quick") + QStringLiteral(" (%1)").arg(Count));
    itmQuick->setEnabled(Count > 0);
    // The former action was deleted with the menu's content, so the pointer must not survive when
    // there are no quick picks to manage.
    itmManageQuicks = nullptr;
    if (Count > 0) {
        mnuQuick->addSeparator();
        itmManageQuicks = mnuQuick->addAction(TssText("Manage Quicks"));
        connect(itmManageQuicks, &QAction::triggered, this, [this] {
            Guarded(
                [&] { TfrmQuickPickManager::MiniManage(TssUserID(), FTemplateBrokerID, this); });
        });
    }
}

// Lists the same patient's other sections made from this broker, the latest encounter first. The
// current section is excluded, as it would only replace its answers with its own. The ID and label
// lists run in parallel, as for the quick picks.
void TfrmTemplateSelectionSubform::BuildPastMenu() {
    mnuPast->clear();
    FPastBridgeIDs.clear();
    FPastLabels.clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT CHBRIDGE.BRIDGEID, CHENCNTR.ENCOUNTERDATE, CHENCNTR.ENCOUNTERNAME, "
                       "CHBRIDGE.TEMPLATEBROKERLABEL FROM CHBRIDGE\n"
                       "INNER JOIN CHENCNTR ON CHENCNTR.ENCOUNTERID = CHBRIDGE.OWNERID\n"
                       "WHERE CHBRIDGE.TEMPLATEBROKERID = :TemplateBrokerID\n"
                       "AND CHBRIDGE.PATIENTID = :PatientID\n"
                       "AND CHBRIDGE.BRIDGEID <> :BridgeID\n"
                       "ORDER BY CHENCNTR.ENCOUNTERDATE DESC"));
    Query.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(FTemplateBrokerID);
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Query.ParamByName(QStringLiteral("BridgeID"))->SetAsString(FBridgeID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const QString ID = TssField(Query, "BRIDGEID");
        const QString Label = TssField(Query, "TEMPLATEBROKERLABEL");
        FPastBridgeIDs << ID;
        FPastLabels << Label;
        const QString Caption =
            FormatDateTime(QStringLiteral("mm/dd/yyyy"),
                           Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime()) +
            QStringLiteral(" - ") + TssField(Query, "ENCOUNTERNAME") + QStringLiteral(" - ") +
            Label;
        QAction *Entry = mnuPast->addAction(Caption);
        connect(Entry, &QAction::triggered, this,
                [this, ID] { Guarded([&] { ApplyPastPick(ID); }); });
    }
    const int Count = int(FPastBridgeIDs.size());
    itmPast->setText(TssText("Past") + QStringLiteral(" (%1)").arg(Count));
    itmPast->setEnabled(Count > 0);
}

void TfrmTemplateSelectionSubform::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                               TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Param2 is the address of a notifier that holds a broker ID. It is tested for null before it
    // is read, and messages about other brokers leave the menu as it is.
    if ((Msg == QuickPickMessages::Saved || Msg == QuickPickMessages::Deleted) && Param2 &&
        reinterpret_cast<const TGUIDNotifier *>(Param2)->ID == FTemplateBrokerID)
        BuildQuickMenu();
}

// Empties the answers in memory only; the stored rows stay until Save. The rows are rebuilt from
// the empty dataset, which also removes the marks of stored answers.
void TfrmTemplateSelectionSubform::ClearSelections() {
    if (insMain->Editing())
        insMain->HideEditor();
    cdsValues->DisableControls();
    // Each Delete leaves the dataset on a remaining row, so the loop calls no Next; it ends when
    // the dataset is empty.
    for (cdsValues->First(); !cdsValues->IsEmpty();)
        cdsValues->Delete();
    cdsValues->EnableControls();
    ReloadAll();
    RefreshPreview();
    // Comes after the reload, because SetModified is silent while rows are being loaded.
    SetModified();
}

void TfrmTemplateSelectionSubform::itmClearClick() {
    if (TssConfirm(TssText("This will clear your current selections for this template.  Are you "
                           "sure you want to clear this template?")))
        ClearSelections();
}

// Appends the saved answers as they are, without the group and parent steps of RecordEdit, since a
// saved set already includes the values of the rows above. Items that no longer exist are skipped,
// and the result is then false so that the caller can warn.
bool TfrmTemplateSelectionSubform::AppendPick(const std::vector<TPickRow> &Rows,
                                              bool FromTemplate) {
    TdatTemplateData Data;
    bool AllFound = true;
    for (const TPickRow &Row : Rows) {
        if (!Data.LookupTemplateItem(Row.TemplateItemID)) {
            AllFound = false;
            continue;
        }
        TDataSet &Item = *Data.qryTemplateItem;
        cdsValues->Append();
        const auto Set = [this](const char *Name, const QString &Text) {
            cdsValues->FieldByName(QLatin1String(Name))->SetAsString(Text);
        };
        // Each answer gets a new ID and the present section and user, so the quick pick or past
        // section it came from is not touched.
        Set("VALUEITEMID", ZOLTEditorNewStringID());
        Set("BRIDGEID", FBridgeID);
        Set("TEMPLATEITEMID", Row.TemplateItemID);
        cdsValues->FieldByName(QStringLiteral("USERID"))->SetAsInteger(TssUserID());
        Set("DETAILID", Row.DetailID);
        // A quick pick takes parent, order and layout from the item as it is now; a past pick
        // takes those saved with the earlier answer.
        if (FromTemplate) {
            for (const char *Name : {"PARENTID", "GRAMMATICTEXT", "NEWLINEAFTER", "NEWLINEBEFORE",
                                     "RENDERINPARENT", "POSTEXT", "NEGTEXT"})
                Set(Name, TssField(Item, Name));
            cdsValues->FieldByName(QStringLiteral("ORDERID"))
                ->SetAsInteger(Item.FieldByName(QStringLiteral("ORDERID"))->AsInteger());
        } else {
            Set("PARENTID", Row.ParentID);
            cdsValues->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(Row.OrderID);
            Set("GRAMMATICTEXT", Row.GrammaticText);
            Set("NEWLINEAFTER", Row.NewLineAfter);
            Set("NEWLINEBEFORE", Row.NewLineBefore);
            Set("RENDERINPARENT", Row.RenderInParent);
            Set("POSTEXT", Row.PosText);
            Set("NEGTEXT", Row.NegText);
        }
        // An item made a memo since keeps the saved text as its memo.
        if (TssField(Item, "TEMPLATEITEMTYPE") == QLatin1String("M") &&
            Row.ItemType != QLatin1String("M")) {
            // For example, "cough" saved as type "T" for an item that is now "M" becomes a memo
            // answer: ITEMMEMOVALUE gets "cough" and ITEMVALUE stays empty. Any other change of
            // type keeps the saved type and both saved values.
            Set("ITEMTYPE", QStringLiteral("M"));
            Set("ITEMVALUE", QString());
            Set("ITEMMEMOVALUE", Row.ItemValue);
        } else {
            Set("ITEMTYPE", Row.ItemType);
            Set("ITEMVALUE", Row.ItemValue);
            cdsValues->FieldByName(QStringLiteral("ITEMMEMOVALUE"))->SetValue(Row.ItemMemoValue);
        }
        cdsValues->Post();
    }
    return AllFound;
}

// Replaces the whole set of answers with Rows. Without present answers no question is asked, and a
// "No" returns before anything has changed.
void TfrmTemplateSelectionSubform::ApplyPick(const QString &Question,
                                             const std::vector<TPickRow> &Rows, bool FromTemplate,
                                             const QString &Label, const QString &Warning) {
    if (!cdsValues->IsEmpty() && !TssConfirm(Question))
        return;
    if (insMain->Editing())
        insMain->HideEditor();
    cdsValues->DisableControls();
    try {
        for (cdsValues->First(); !cdsValues->IsEmpty();)
            cdsValues->Delete();
    } catch (...) {
        // Both steps switch the controls back on before passing an exception on, since a missing
        // EnableControls would leave the dataset's controls disabled for good.
        cdsValues->EnableControls();
        throw;
    }
    bool AllFound = false;
    try {
        AllFound = AppendPick(Rows, FromTemplate);
    } catch (...) {
        cdsValues->EnableControls();
        throw;
    }
    cdsValues->EnableControls();
    // The section takes the pick's label only when there is one; an empty label keeps the present
    // text. The field's dataset has to be in edit mode before the field is set.
    if (FLabelField && !Label.isEmpty()) {
        ZOLTDBLib::EditMode(FLabelField->DataSet());
        FLabelField->SetAsString(Label);
    }
    ReloadAll();
    RefreshPreview();
    SetModified();
    // Shown last, so the user sees the pick already applied behind the warning and can check it.
    if (!AllFound)
        AppMsgBox(TssText("Warning!"), TssText("Warning!"), Warning, QString(), QString(),
                  TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
}

void TfrmTemplateSelectionSubform::ApplyQuickPick(const QString &QuickPickID) {
    std::vector<TPickRow> Rows;
    {
        // The rows are copied out and the query is closed by this block before ApplyPick asks its
        // question and changes the answers.
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT * FROM ChTmpQIt\nWHERE QuickPickID = :QuickPickID"));
        Query.ParamByName(QStringLiteral("QuickPickID"))->SetAsString(QuickPickID);
        Query.Open();
        for (; !Query.Eof(); Query.Next())
            Rows.push_back(TPickRow::Read(Query, false));
    }
    // -1 means the pick is no longer in the menu's lists; the label is then empty and ApplyPick
    // leaves the section's label alone.
    const qsizetype Index = FQuickPickIDs.indexOf(QuickPickID);
    ApplyPick(TssText("This will clear your current selections for this template.  Are you sure "
                      "you want to apply this quick pick?"),
              Rows, true, Index >= 0 ? FQuickPickLabels[Index] : QString(),
              TssText("One or more items of this template have changed since the quick "
                      "selection was saved.  Please review the selections to verify that the "
                      "items selected are the items you want selected.  To prevent this message "
                      "from occurring again, please review the selections and save as a new quick "
                      "selection."));
}

void TfrmTemplateSelectionSubform::ApplyPastPick(const QString &PastBridgeID) {
    std::vector<TPickRow> Rows;
    {
        TdatTemplateData Data;
        // When the lookup finds no answers, Rows stays empty, and ApplyPick then clears the
        // present selections and takes over the label.
        if (Data.LookupTemplateValuesByBridge(PastBridgeID)) {
            TDataSet &Values = *Data.qryTemplateValuesByBridge;
            for (; !Values.Eof(); Values.Next())
                Rows.push_back(TPickRow::Read(Values, true));
        }
    }
    const qsizetype Index = FPastBridgeIDs.indexOf(PastBridgeID);
    ApplyPick(TssText("This will clear your current selections for this template.  Are you sure "
                      "you want to apply this past pick?"),
              Rows, false, Index >= 0 ? FPastLabels[Index] : QString(),
              TssText("One or more items of this template have changed from the past time "
                      "used.  Please review the selections to verify that the items selected are "
                      "the items you want selected."));
}

void TfrmTemplateSelectionSubform::itmSaveAsQuickPickClick() {
    // Posting the editor first lets a text still being typed count as an answer in the check
    // below.
    if (insMain->Editing())
        insMain->PostEditor();
    if (cdsValues->IsEmpty()) {
        AppMsgBox(TssText("Problem"), TssText("Problem"),
                  TssText("There are no items selected.  You cannot save a blank quick pick."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
        return;
    }
    // Works on the answers in memory, so a quick pick can be made from a section that has not been
    // saved yet.
    uQuickPickEditor::AddQuickPick(FTemplateBrokerID, LabelText(), this);
}
