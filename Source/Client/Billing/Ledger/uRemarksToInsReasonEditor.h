#pragma once

#include "uZOLTEditor.h"

#include <QString>

#include <vector>

class QTableWidget;

// The remittance remark codes not yet linked to a deny reason (RemitsRK rows with INSREASONID
// -1), each linked to a reason, to none (0) or left as it is. A posted remitted line takes the
// reason its remark links to. The rows go to the server with the edit right of "Transactions",
// which the server checks too.
class TfrmRemarksToInsReasonEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmRemarksToInsReasonEditor, TfrmZOLTEditor)

public:
    explicit TfrmRemarksToInsReasonEditor(TComponent *AOwner);
    ~TfrmRemarksToInsReasonEditor() override;

    static bool IsMDISizable() { return true; }

    void OpenDatasets() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void SetReadOnly(bool Value) override;

    // The choices of "Match Reason": -1 "Reason Not Specified", 0 "None", then the active deny
    // reasons by name.
    const std::vector<std::pair<int, QString>> &Reasons() const { return FReasons; }

    QTableWidget *grdRemarks = nullptr;

private:
    void ShowRows();
    void CellEdited(int Row, int Column, const QVariant &Value);

    std::vector<std::pair<int, QString>> FReasons;
    std::vector<QString> FRowKeys;
    bool FLoading = false;
};

// The open window to the front, or a new one as an MDI child.
TfrmRemarksToInsReasonEditor *EditRemarkLinks();
