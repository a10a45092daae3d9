#include "uZOLTEditor.h"

#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBCtrls.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/GUID.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {

QString sConfirmDelete() {
    return QCoreApplication::translate("uZOLTEditor", "Confirm Delete");
}
QString sQuestion() {
    return QCoreApplication::translate("uZOLTEditor", "Question");
}

QString QuotedLiteral(const QString &Value) {
    return QLatin1Char('\'') + QString(Value).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// The decimal form of the integer a key text denotes; anything else is refused, so that no
// text reaches the statement.
QString IntegerLiteral(const QString &Value) {
    bool Ok = false;
    const qlonglong Number = Value.trimmed().toLongLong(&Ok);
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Value));
    return QString::number(Number);
}

} // namespace

// -- helpers --

void ZOLTEditorDataSourceStateChange(TfrmZOLTEditorBase *Editor, TObject *Sender) {
    auto *Source = dynamic_cast<TDataSource *>(Sender);
    if (!Source)
        throw Exception(FormClassName(Editor) + QStringLiteral(": Sender is not TDataSource!"));
    if (TDataSet *Data = Source->DataSet(); Data && (Data->State() == TDataSetState::dsEdit ||
                                                     Data->State() == TDataSetState::dsInsert))
        Editor->SetModified(true);
}

TZOLTEditorKeyKind ZOLTEditorKeyKindOf(const TDataSet *DataSet, const QString &FieldName) {
    if (!DataSet || FieldName.isEmpty())
        return TZOLTEditorKeyKind::ekOther;
    TFieldType Type = TFieldType::ftUnknown;
    if (const TField *Field = DataSet->FindField(FieldName))
        Type = Field->DataType();
    else if (const TFieldDef *Def = DataSet->FieldDefs().Find(FieldName))
        Type = Def->DataType;
    switch (Type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
        return TZOLTEditorKeyKind::ekInteger;
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
        return TZOLTEditorKeyKind::ekString;
    default:
        return TZOLTEditorKeyKind::ekOther;
    }
}

QString ZOLTEditorNewStringID() {
    QString Text = TGUID::NewGuid().ToString();
    Text.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
    return Text.toUpper();
}

Variant ZOLTEditorNewKey(const TDataSet *DataSet, const QString &KeyField, const QString &TableName,
                         const std::function<QString()> &NewStringID) {
    switch (ZOLTEditorKeyKindOf(DataSet, KeyField)) {
    case TZOLTEditorKeyKind::ekString:
        return Variant(NewStringID());
    case TZOLTEditorKeyKind::ekInteger:
        return Variant(ZOLTGlobals()->NextAutonumberID(KeyField, TableName));
    case TZOLTEditorKeyKind::ekOther:
        break;
    }
    return Null;
}

void ZOLTEditorNewClientData(TfrmZOLTEditorBase *Editor, TClientDataSet *&cdsMain,
                             TDataSource *&dsrMain) {
    cdsMain = new TClientDataSet(Editor);
    cdsMain->SetName(QStringLiteral("cdsMain"));
    cdsMain->SetProviderName(QStringLiteral("dspMain"));
    dsrMain = new TDataSource(Editor);
    dsrMain->SetName(QStringLiteral("dsrMain"));
    dsrMain->SetDataSet(cdsMain);
    dsrMain->OnStateChange = [Editor](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(Editor, Sender);
    };
}

bool PrepareToDelete(bool Verify, const QString &Message, QWidget *, const QString &PermissionKey,
                     int Level) {
    if (!PermissionKey.isEmpty()) {
        int Flag = 0;
        while (Flag < 3 && (1 << Flag) != Level)
            ++Flag;
        if ((1 << Flag) != Level)
            throw Exception(
                QStringLiteral("PrepareToDelete: %1 is not a permission level").arg(Level));
        if (!ZOLTCheckPermission(QStringLiteral("PrepareToDelete"), PermissionKey,
                                 TZOLTPermissionFlag(Flag), false))
            return false;
    }
    if (!Verify)
        return true;
    return AppMsgBox(sConfirmDelete(), sQuestion(), Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

// -- the query editor --

KV_DEFINE_CLASS(TfrmZOLTEditor, TfrmZOLTEditorBase)

TfrmZOLTEditor::TfrmZOLTEditor(TComponent *AOwner)
    : TfrmZOLTEditorBase(AOwner) {
    qryMain = new TZOLTAbstractQuery(this);
    qryMain->SetName(QStringLiteral("qryMain"));
    qryMain->AfterOpen = [this](TDataSet *DataSet) { qryMainAfterOpen(DataSet); };
    dspMain = new TDataSetProvider(this);
    dspMain->SetName(QStringLiteral("dspMain"));
    dspMain->SetDataSet(qryMain);
    dspMain->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    ZOLTEditorNewClientData(this, cdsMain, dsrMain);
}

TfrmZOLTEditor::~TfrmZOLTEditor() = default;

TDBEdit *TfrmZOLTEditor::NewDBEdit(const QString &Name, const QString &Field) {
    auto *Edit = new TDBEdit(this);
    Edit->SetName(Name);
    Edit->SetDataSource(dsrMain);
    Edit->SetDataField(Field);
    WireParentHandlers(Edit);
    return Edit;
}

void TfrmZOLTEditor::UseDataSet(TDataSet *DataSet) {
    UsingNativeDataset = false;
    UsingNativeQuery = false;
    dsrMain->SetDataSet(DataSet);
}

void TfrmZOLTEditor::CheckDatasetDataSource() {
    UsingNativeDataset = true;
    UsingNativeQuery = true;
}

QString TfrmZOLTEditor::RecordQuery(const QString &KeyLiteral) {
    QString SQL;
    FormNeedString(1002, SQL);
    if (SQL.isEmpty())
        SQL = QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                  .arg(TableName, GetKeyField(), KeyLiteral);
    return SQL;
}

void TfrmZOLTEditor::SetQuery(const QString &SQL) {
    TStringList Lines;
    Lines.SetText(SQL);
    qryMain->Close();
    qryMain->SetSQL(Lines);
}

void TfrmZOLTEditor::NewRecord() {
    Variant NewKey = Null;
    TDataSet *Data = dsrMain->DataSet();
    if (UsingNativeDataset) {
        if (!Data)
            throw Exception(FormClassName(this) + QStringLiteral(": dsrMain has no dataset!"));
        const QString KeyField = GetKeyField();
        NewKey = ZOLTEditorNewKey(Data, KeyField,
                                  CounterTableName.isEmpty() ? TableName : CounterTableName,
                                  ZOLTEditorNewStringID);
        if (UsingNativeQuery) {
            if (TableName.isEmpty() || KeyField.isEmpty() || VarIsNull(NewKey))
                throw Exception(FormClassName(this) +
                                QStringLiteral(": TableName or KeyField is undefined"));
            const QString Literal =
                ZOLTEditorKeyKindOf(Data, KeyField) == TZOLTEditorKeyKind::ekString
                    ? QuotedLiteral(NewKey.AsString())
                    : NewKey.AsString();
            cdsMain->Close();
            SetQuery(RecordQuery(Literal));
        }
        cdsMain->Open();
    }
    Data->Append();
    if (!VarIsNull(NewKey))
        Data->FieldByName(GetKeyField())->SetValue(NewKey);
    OpenDatasets();
    SelectDataHandler()->GetData();
    AfterOpenDatasetsAndGetData();
}

void TfrmZOLTEditor::PrepareToEdit(QWidget *AParentForm) {
    TfrmZOLTEditorBase::PrepareToEdit(AParentForm);
    try {
        if (UsingNativeDataset) {
            if (!dspMain->DataSet())
                throw Exception(FormClassName(this) + QStringLiteral(": dsrMain has no dataset!"));
            if (UsingNativeQuery) {
                // An integer key is written as the number it denotes; anything else, an
                // unknown type included, as a quoted text.
                const QString Literal =
                    ZOLTEditorKeyKindOf(cdsMain, GetKeyField()) == TZOLTEditorKeyKind::ekInteger
                        ? IntegerLiteral(FPassedEditID)
                        : QuotedLiteral(FPassedEditID);
                cdsMain->Close();
                SetQuery(RecordQuery(Literal));
            }
            cdsMain->Open();
        }
        OpenDatasets();
        SelectDataHandler()->GetData();
        AfterOpenDatasetsAndGetData();
        PrepareEditFields();
    } catch (...) {
        Cancel(true);
        throw;
    }
}

QString TfrmZOLTEditor::PKValue() {
    const QString KeyField = GetKeyField();
    TDataSet *Data = dsrMain ? dsrMain->DataSet() : nullptr;
    if (KeyField.isEmpty() || !Data || !Data->Active())
        return QString();
    TField *Field = Data->FindField(KeyField);
    return Field ? Field->AsString() : QString();
}

bool TfrmZOLTEditor::EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) {
    return Edit(aPKValue, aParentForm);
}

void TfrmZOLTEditor::AfterOpenDatasetsAndGetData() {}

bool TfrmZOLTEditor::Edit(int ID, QWidget *AParentForm) {
    FPassedEditID = QString::number(ID);
    return TfrmZOLTEditorBase::Edit(AParentForm);
}

bool TfrmZOLTEditor::Edit(const QString &ID, QWidget *AParentForm) {
    FPassedEditID = ID;
    return TfrmZOLTEditorBase::Edit(AParentForm);
}

void TfrmZOLTEditor::dsrMainStateChange(TObject *Sender) {
    ZOLTEditorDataSourceStateChange(this, Sender);
}

void TfrmZOLTEditor::qryMainAfterOpen(TDataSet *DataSet) {
    if (TField *Field = DataSet->FindField(GetKeyField()))
        Field->SetProviderFlags(Field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInUpdate) |
                                ProviderFlag(TProviderFlag::pfInKey));
}
