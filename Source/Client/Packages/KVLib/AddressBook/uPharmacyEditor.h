#pragma once

#include "KVLibGlobal.h"
#include "uKelvaAddressRecordEditor.h"

#include <QString>

#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;
class TfraDBImage;
class TKelvaCommentsPage;

// "Pharmacy Editor": the pharmacy's name, address, phones and flags, its written directions and
// map, comments, and the prescribing network's identification and service levels, which only
// the network changes.
class KVLIB_EXPORT TfrmPharmacyEditor final : public TfrmKelvaAddressRecordEditor {
    Q_OBJECT
    KV_CLASS(TfrmPharmacyEditor, TfrmKelvaAddressRecordEditor)

public:
    explicit TfrmPharmacyEditor(TComponent *AOwner);
    ~TfrmPharmacyEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeletePharmacy.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Accepts faxed prescriptions, active, no favourite.
    void NewRecord() override;
    // "Next >>": the next page, wrapping, and the focus on its first control.
    void SelectNextPage();

    QTabWidget *pgcDirections = nullptr;
    QWidget *tabDirections = nullptr;
    QWidget *tabWrittenDirections = nullptr;
    QWidget *tabMap = nullptr;
    QWidget *tabSurescripts = nullptr;
    QPushButton *bbnNext = nullptr;
    TfraDBImage *fraMap = nullptr;
    std::unique_ptr<TKelvaCommentsPage> Directions;

protected:
    void ResetPages() override;
    void PageChanged() override;
    void SaveMore() override;

private:
    bool FMapShown = false;
};

// An open editor of the pharmacy to the front, or a new one on it; true.
KVLIB_EXPORT bool EditPharmacyMDI(const QString &PharmacyID, QWidget *ParentForm);
KVLIB_EXPORT bool AddPharmacyMDI(QWidget *ParentForm);
