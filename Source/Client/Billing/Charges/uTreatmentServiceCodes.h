#pragma once

#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QTableWidget;
class TDataSet;

// A charge line's type-of-service or place-of-service codes: at most one code of each
// collection. "Use Default" means the line stores none and the practice's defaults apply. The
// editor works on a list of its own and writes it into the visit's copy at its save.
class TfraTreatmentServiceCodes : public QGroupBox {
    Q_OBJECT

public:
    // Kind: "TOS" or "POS", the prefix of the tables and fields.
    TfraTreatmentServiceCodes(const QString &Kind, const QString &Title, QWidget *Parent);
    ~TfraTreatmentServiceCodes() override;

    struct TRow {
        std::int32_t CollectionID = 0;
        std::int32_t CodeID = 0;
        QString CodeName;
        QString CollectionName;
        bool Modified = false;
    };

    // The line's rows of Copy, unmodified; UseDefault hides the grid.
    void Load(TDataSet *Copy, std::int32_t TreatmentID, bool UseDefault);
    // Checked: the list empties. Unchecked with an empty list: one row per collection, no code.
    void SetUseDefault(bool UseDefault);
    // An empty list removes the line's rows from Copy; else each modified row replaces the
    // code of its collection or is added.
    void Save(TDataSet *Copy, std::int32_t TreatmentID) const;
    const std::vector<TRow> &Rows() const { return FRows; }
    // The user changed the list or the box (the line's flag follows).
    std::function<void(bool UseDefault)> OnChanged;

    QCheckBox *chkUseDefault = nullptr;
    QTableWidget *grdCodes = nullptr;

private:
    QString Field(const char *Suffix) const;
    void ShowRows();
    void ChooseCode(int Row, int Index);

    QString FKind;
    std::vector<TRow> FRows;
    bool FShowing = false;
};
