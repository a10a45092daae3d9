/*
 * Adapts the generic custom-field list editor to the product. The constructor adds a row above the
 * list that says which kind of record the fields belong to, and Edit fills it before handing over
 * to the base. FormCreate installs the OnNeedEditor hook, through which the base asks for a window
 * whenever a definition is added or edited; it gets the MDI-modal definition editor defined at the
 * end. The Help buttons of both windows go to the same help keyword.
 */
#include "uCustomFieldEditor.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTCustomFieldInclude.h"

#include "KelButton.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uCustomFieldEditor", Text);
}

const QString HelpKeyword = QStringLiteral("TfrmCustomFieldEditor");

// SetZOLTHelpJumpHandler hands back the handler it replaces, so the current one is read by
// swapping in null. It goes back before it is called, so the viewer finds itself installed while
// it runs. With no handler set, the button does nothing.
void ShowHelpKeyword() {
    // The help viewer's handler, put back at once.
    TZOLTHelpJumpHandler Handler = SetZOLTHelpJumpHandler(nullptr);
    SetZOLTHelpJumpHandler(Handler);
    if (Handler)
        Handler(HelpKeyword);
}

} // namespace

QString CustomFieldDefTypeName(int CustomFieldDefTypeID) {
    switch (CustomFieldDefTypeID) {
    case ZOLTCustomFieldDefTypeInsuranceCompanies:
        return Tr("Insurance Companies");
    case ZOLTCustomFieldDefTypePatients:
        return Tr("Patients");
    case ZOLTCustomFieldDefTypeVisits:
        return Tr("Visits");
    default:
        return Tr("Unknown");
    }
}

TfrmZOLTCustomFieldEditor *CreateCustomFieldEditor() {
    return TfrmZOLTForm::CreateMDI<TfrmCustomFieldEditor>(&Application());
}

KV_DEFINE_CLASS(TfrmCustomFieldEditor, TfrmZOLTCustomFieldEditor)

TfrmCustomFieldEditor::TfrmCustomFieldEditor(TComponent *AOwner)
    : TfrmZOLTCustomFieldEditor(AOwner) {
    SetCaption(Tr("Custom Field Editor"));
    auto *Kind = new QWidget(ClientArea());
    auto *Row = new QHBoxLayout(Kind);
    Row->setContentsMargins(0, 0, 0, 0);
    lblCustomFieldDefTypeLabel = new QLabel(Tr("Custom Fields For:"), Kind);
    lblCustomFieldDefType = new QLabel(Kind);
    lblCustomFieldDefType->setObjectName(QStringLiteral("lblCustomFieldDefType"));
    Row->addWidget(lblCustomFieldDefTypeLabel);
    Row->addWidget(lblCustomFieldDefType, 1);
    // Index 0 puts the row above the group box that the base constructor has already added.
    if (auto *Layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        Layout->insertWidget(0, Kind);
    bbnHelp->OnClick = [](TObject *) { ShowHelpKeyword(); };
}

TfrmCustomFieldEditor::~TfrmCustomFieldEditor() = default;

void TfrmCustomFieldEditor::FormCreate(TObject *Sender) {
    // The base Edit sets the query's connection again from its own argument, so the null set here
    // holds until then.
    TfrmZOLTCustomFieldEditor::FormCreate(Sender);
    // The main database: the layer's global connection, which "DBMain" names.
    qryMain->SetConnection(nullptr);
    // Without this hook OpenDefinitionEditor would fall back to the plain base definition editor.
    OnNeedEditor = [this]() -> TfrmZOLTCustomFieldDefinitionEditor * {
        return TfrmZOLTForm::CreateMDIModal<TfrmCustomFieldDefinitionEditor>(
            &Application(), CustomFieldFormHandler());
    };
}

bool TfrmCustomFieldEditor::Edit(TZOLTFormHandler *FormHandler, TZOLTAbstractConnection *Connection,
                                 QWidget *ParentForm, int CustomFieldDefTypeID) {
    lblCustomFieldDefType->setText(CustomFieldDefTypeName(CustomFieldDefTypeID));
    const bool Result =
        TfrmZOLTCustomFieldEditor::Edit(FormHandler, Connection, ParentForm, CustomFieldDefTypeID);
    // Preparing captions the window for a record; this one lists them.
    SetCaption(Tr("Custom Field Editor"));
    return Result;
}

KV_DEFINE_CLASS(TfrmCustomFieldDefinitionEditor, TfrmZOLTCustomFieldDefinitionEditor)

TfrmCustomFieldDefinitionEditor::TfrmCustomFieldDefinitionEditor(TComponent *AOwner)
    : TfrmZOLTCustomFieldDefinitionEditor(AOwner) {
    SetCaption(Tr("Custom Field Definition Editor"));
    edtCustomFieldDefName->SetHelpContext(1047);
    bbnHelp->OnClick = [](TObject *) { ShowHelpKeyword(); };
}

TfrmCustomFieldDefinitionEditor::~TfrmCustomFieldDefinitionEditor() = default;
