#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include <QString>

#include <memory>

class QTabWidget;
class TKelvaCommentsPage;

// The editor of an address-book record (a pharmacy, an employer, a location): pages with the
// information first and the comments page, the record's address, phones and flags, the zip
// lookup and the comments written only when their page was opened.
class KVLIB_EXPORT TfrmKelvaAddressRecordEditor : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmKelvaAddressRecordEditor, TfrmKelvaRecordKindEditor)

public:
    // NameField: the record's name, shown after CommentsHeader in the comments' print header.
    TfrmKelvaAddressRecordEditor(TComponent *AOwner, const TKelvaRecordKind &Kind,
                                 const QString &InformationCaption, const QString &CommentsField,
                                 const QString &NameField, const QString &CommentsHeader);
    ~TfrmKelvaAddressRecordEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;
    // The base's save, the comments (and the flag) when their page was opened, then the server.
    void SaveChanges() override;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    std::unique_ptr<TKelvaCommentsPage> Comments;

protected:
    // Street, second line, zip code, city, state, phone, extension and fax from Top on; the fax
    // edit with the phone handling only when FaxMasked. Returns the next free top.
    int AddAddressEdits(int Top, int StreetSize, int LineSize, int ExtensionSize, bool FaxMasked);
    // After a new record or an opening: first pages, no sub-editors, checks and picture shown.
    virtual void ResetPages();
    // A page was chosen.
    virtual void PageChanged();
    // Before the server gets the record, after the comments went in.
    virtual void SaveMore() {}
};
