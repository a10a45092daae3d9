/*
 * Supplies the concrete rich text subform and two helpers for the comments page of a record
 * editor. The static creators forward to the base class templates with this class as the type to
 * build, and NeedRichViewEditSubformClass wraps the same creators for the base class to use.
 * EmbedCommentsEditor builds on CreateForDB and wires two functions to the subform through a
 * callback object.
 */
#include "uRichViewEditSubform.h"

#include "uZOLTGlobals.h"

#include "DB/DB.h"

#include <QIcon>
#include <QPixmap>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmRichViewEditSubform, TfrmZOLTRichViewEditSubform)

TfrmRichViewEditSubform::TfrmRichViewEditSubform(TComponent *AOwner)
    : TfrmZOLTRichViewEditSubform(AOwner) {}

TfrmRichViewEditSubform::~TfrmRichViewEditSubform() = default;

TfrmRichViewEditSubform *
TfrmRichViewEditSubform::CreateForDB(QWidget *EmbedIn, TBlobField *BlobField,
                                     TZOLTRichViewEditSubformFormat Format,
                                     IZOLTObjectEditorCallback *Callback, TComponent *AOwner,
                                     bool AReadOnly, bool AShowRuler) {
    return TfrmZOLTRichViewEditSubform::CreateForDB<TfrmRichViewEditSubform>(
        EmbedIn, BlobField, Format, Callback, AOwner, AReadOnly, AShowRuler);
}

TfrmRichViewEditSubform *
TfrmRichViewEditSubform::CreateNonDB(QWidget *EmbedIn, TZOLTRichViewEditSubformFormat Format,
                                     TComponent *AOwner, IZOLTObjectEditorCallback *Callback,
                                     bool AReadOnly, bool AShowRuler) {
    return TfrmZOLTRichViewEditSubform::CreateNonDB<TfrmRichViewEditSubform>(
        EmbedIn, Format, AOwner, Callback, AReadOnly, AShowRuler);
}

// The two lambdas are matched by position: first the creator without a database field, then the
// one with it. Owner and Callback stand in opposite order in the two signatures, so check both
// when changing a parameter.
TZOLTRichViewEditSubformClass TfrmRichViewEditSubform::NeedRichViewEditSubformClass() {
    return {[](QWidget *EmbedIn, TZOLTRichViewEditSubformFormat Format, TComponent *Owner,
               IZOLTObjectEditorCallback *Callback, bool ReadOnly,
               bool ShowRuler) -> TfrmZOLTRichViewEditSubform * {
                return CreateNonDB(EmbedIn, Format, Owner, Callback, ReadOnly, ShowRuler);
            },
            [](QWidget *EmbedIn, TBlobField *Field, TZOLTRichViewEditSubformFormat Format,
               IZOLTObjectEditorCallback *Callback, TComponent *Owner, bool ReadOnly,
               bool ShowRuler) -> TfrmZOLTRichViewEditSubform * {
                return CreateForDB(EmbedIn, Field, Format, Callback, Owner, ReadOnly, ShowRuler);
            }};
}

TfrmRichViewEditSubform *EmbedCommentsEditor(QWidget *Host, TDataSet &Data,
                                             const QString &FieldName, TComponent *Owner,
                                             std::function<QString()> HeaderText,
                                             std::function<void()> Changed) {
    auto *Callback = NewInterfaced<TZOLTObjectEditorCallbackEvents>();
    // Keep holds a reference while the subform is being created, so the callback object cannot be
    // freed during the call. Once this function returns, the object lives on only through
    // references taken elsewhere.
    TInterfacePtr<IZOLTObjectEditorCallback> Keep(Callback);
    // Both handlers are set before CreateForDB so that they are in place from the subform's first
    // use of the callback.
    Callback->OnHeaderText = std::move(HeaderText);
    Callback->OnChange = std::move(Changed);
    // The cast gives null if the field is not a blob field, and that null is passed on. The two
    // closing arguments make the editor writable and leave the ruler off.
    return TfrmRichViewEditSubform::CreateForDB(
        Host, dynamic_cast<TBlobField *>(Data.FieldByName(FieldName)),
        TZOLTRichViewEditSubformFormat::rvfRTF, Callback, Owner, false, false);
}

// If Tab is not a page of Pages, indexOf gives -1 and Qt ignores the icon change.
void ShowCommentsTabImage(QTabWidget &Pages, QWidget *Tab, bool HasComments) {
    Pages.setTabIcon(Pages.indexOf(Tab),
                     QIcon(QPixmap::fromImage(ZOLTResImage(
                         HasComments ? QStringLiteral("ZOLTCommentsYes")
                                     : QStringLiteral("ZOLTCommentsNo")))));
}
