#pragma once

#include "uZOLTEditor.h"

#include "RTL/Interfaces.h"

#include <QByteArray>
#include <QString>

class IZOLTObjMan;
class QWidget;
class TDBEdit;
class TMemoryStream;

// What quick free texts tell the open windows: one TGUIDNotifier with the quick free text's ID
// (the other payload is empty).
namespace QuickFreeTextMessages {
inline constexpr int Saved = 154;
inline constexpr int Deleted = 155;
} // namespace QuickFreeTextMessages

// A quick free text (ChTxtQk): a user's named text for free-text sections, with the section
// label to apply with it; the text is a PlainText object under its key. A new one is made only
// from a free-text section editor, whose text it takes; the editor shows the name and label.
class TfrmQuickFreeTextEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmQuickFreeTextEditor, TfrmZOLTEditor)

public:
    explicit TfrmQuickFreeTextEditor(TComponent *AOwner);
    ~TfrmQuickFreeTextEditor() override;

    // A new quick free text of the stream's text (plain lines), named and labelled TemplateLabel.
    bool Add(TMemoryStream *Stream, const QString &TemplateLabel, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    // The row and its text in one transaction, then message 154.
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The globals' object manager unless given.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);
    // The text as it will be stored (UTF-8, lines parted by line feeds).
    const QByteArray &Content() const { return FContent; }

    TDBEdit *edtQuickFreeTextName = nullptr;
    TDBEdit *edtTemplateLabel = nullptr;

private:
    IZOLTObjMan *ObjMan();

    QByteArray FContent;
    QString FTemplateLabel;
    TInterfacePtr<IZOLTObjMan> FObjMan;
};

namespace uQuickFreeTextEditor {
// A new MDI editor on a new quick free text of the stream's text.
void AddQuickFreeText(TMemoryStream *Stream, const QString &TemplateLabel, QWidget *ParentForm);
// The open editor of that quick free text brought to front, else a new one.
void EditQuickFreeText(const QString &QuickFreeTextID);
// Asks (with Verify), deletes the quick free text with its text in one transaction (logged when
// the user's LogDeletes is on) and sends 155. True when deleted.
bool DeleteQuickFreeText(const QString &QuickFreeTextID, bool Verify, QWidget *Form);
// Message Msg with the quick free text to every open window.
void AnnounceQuickFreeText(int Msg, const QString &QuickFreeTextID);
// The stored text of the object (UTF-8 plain lines); false when there is none.
bool LoadPlainText(IZOLTObjMan &ObjMan, const QString &ObjManID, QByteArray &Text);
} // namespace uQuickFreeTextEditor
