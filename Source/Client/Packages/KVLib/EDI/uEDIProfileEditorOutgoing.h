#pragma once

#include "KVLibGlobal.h"
#include "uEDIProfileEditor.h"
#include "uEDIProfileTypes.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"

#include "UI/Forms.h"

#include <QString>

#include <memory>

class QGroupBox;
class QVBoxLayout;

// Where a profile type keeps its outgoing format: its own table, one row per profile keyed by
// EDIPROFILEID, with the format's ID and its options (Name=Value lines) in two columns.
struct KVLIB_EXPORT TEDIProfileOutgoingFormat {
    QString TypeTable;
    // The formats offered: the server's for this EDI data type and for every type; empty, all.
    QString DataTypeID;
    QString FormatIDField = QStringLiteral("FORMATID");
    QString FormatOptionsField = QStringLiteral("FORMATOPTIONS");
    // The group's caption; empty, "Outgoing Format".
    QString Caption;
};

// A profile type's editor that adds an outgoing format and its options, kept in the type's
// table, read and written with the profile in its save.
class KVLIB_EXPORT TfrmEDIProfileEditorOutgoing : public TfrmEDIProfileEditor {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorOutgoing, TfrmEDIProfileEditor)

public:
    TfrmEDIProfileEditorOutgoing(TComponent *AOwner, const TEDIProfileOutgoingFormat &Format);
    // FORMATID and FORMATOPTIONS of TypeTable, every outgoing format offered.
    TfrmEDIProfileEditorOutgoing(TComponent *AOwner, const QString &TypeTable);
    ~TfrmEDIProfileEditorOutgoing() override;

    void AfterConstruction() override;
    void OpenDatasets() override;
    void ParamCollModified(TZOLTParamCollItem *Item) override;
    // The options of the row's format, read from the row's stored options.
    void LoadOutgoingOptions();

    const TEDIProfileOutgoingFormat &OutgoingFormat() const { return FOutgoing; }

    TClientDataSet *cdsType = nullptr;
    TDataSource *dsrType = nullptr;
    QGroupBox *boxOutgoing = nullptr;
    QVBoxLayout *layOutgoing = nullptr;
    // "Format": "< None >" and the server's outgoing formats.
    TKelDBIDComboBox *cboOutgoingFormat = nullptr;
    TInspector *insOutgoingOptions = nullptr;

protected:
    // "< None >" stores no format and no options; the row's changes are applied.
    void SaveProfileTypeData() override;
    // A new row of the type's table, its key set; nothing else in the base.
    virtual void InitTypeRow();

    std::unique_ptr<TZOLTParamCollectionInspector> FOutgoingFormatOptions;

private:
    TEDIProfileOutgoingFormat FOutgoing;
    bool FOpeningType = false;
};

// A profile type's plug-in instance: its editor on a new profile, or on an existing one, where
// ShowExisting brings forward the editor already open on it instead of opening another.
template <class TEditor, bool ShowExisting = true>
class TEDIProfileTypeEditorWrapper : public TZOLTInterfacedObject,
                                     public IZOLTPlugInItemIntf,
                                     public IEDIProfileType {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IEDIProfileType)

public:
    explicit TEDIProfileTypeEditorWrapper(QString TypeID)
        : FTypeID(std::move(TypeID)) {}

    void Add(QWidget *ParentForm) override {
        auto *Editor = TfrmZOLTForm::CreateMDISizeable<TEditor>(&Application());
        Editor->Add(FTypeID, ParentForm);
    }
    void Edit(const QString &ID, QWidget *ParentForm) override {
        if constexpr (ShowExisting) {
            EditorClassOf<TEditor>().NewOrShowExisting(ID, ParentForm);
        } else {
            auto *Editor = TfrmZOLTForm::CreateMDISizeable<TEditor>(&Application());
            Editor->Edit(ID, ParentForm);
        }
    }

private:
    QString FTypeID;
};

// A profile type item (item ID the type's EDI data type ID) whose factory makes a TWrapper.
KVLIB_EXPORT void AddEDIProfileTypeItem(TZOLTPlugInClientHelper &PlugIn, const QString &TypeID,
                                        const QString &Title, int Order,
                                        TZOLTPlugInFactoryProc Factory);
template <class TWrapper>
void AddEDIProfileType(TZOLTPlugInClientHelper &PlugIn, const QString &TypeID, const QString &Title,
                       int Order) {
    AddEDIProfileTypeItem(PlugIn, TypeID, Title, Order, [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>());
    });
}
