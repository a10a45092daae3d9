/*
 * Declares editing and deleting an order by its ID as free functions.
 */
#pragma once
#include <QString>
class QWidget;
namespace uOrdersEditor {
void EditOrder(const QString &EncOrderID, QWidget *ParentForm);
/* False covers a refusal, an order not found and a declined confirmation alike. */
bool DeleteOrder(const QString &EncOrderID, const QString &EncounterID, bool Verify, QWidget *ParentForm);
}
